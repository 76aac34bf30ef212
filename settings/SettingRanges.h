#pragma once
// The sane range of every number in the default table that geometry, timing or counts read. A value
// outside its range reads as its default, as a missing or non-finite one does (`settingReal`); the
// settings file keeps what it holds.

#include <span>
#include <string_view>

namespace ombrel {

// The screens the system runs on are 320 points wide and 480 or 568 points tall.
inline constexpr double kScreenWidth = 320;
inline constexpr double kTallestScreen = 568;

struct SettingRange {
    const char* key;
    double min, max; // both included
    const char* why;
};

// One entry per real key of the default table, in its order.
std::span<const SettingRange> settingRanges();

// The range of a key, or nothing for a key that has none (not a number of the default table).
const SettingRange* settingRange(std::string_view key);

} // namespace ombrel
