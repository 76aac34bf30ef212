#pragma once
// The sane range of every number in the default table that geometry, timing or counts read, and
// what a value past either end reads as (`settingReal`): the default where past the ends there is
// nothing a finger can use, the end itself where further than the end means the end. Values that
// are usable alone but clash with another setting (an icon row over the lock buttons, a thumb
// parked off the screen) are in range: the layout that knows both clamps them. The settings file
// keeps what it holds.

#include <span>
#include <string_view>

namespace ombrel {

// The screens the system runs on are 320 points wide and 480 or 568 points tall.
inline constexpr double kScreenWidth = 320;
inline constexpr double kTallestScreen = 568;

// What a finite value past either end of its range reads as. NaN, infinities and numbers past the
// 32-bit range the views compute in always read as the default.
enum class PastTheEnds {
    Default, // nothing to use or see: a thumb or icon too small to find or past the screen, a clock moved off it
    Nearest, // the end it passed: an opacity past 1 is opaque, a margin past the screen is the screen
};

struct SettingRange {
    const char* key;
    double min, max; // both included
    PastTheEnds past;
    const char* why;
};

// One entry per real key of the default table, in its order.
std::span<const SettingRange> settingRanges();

// The range of a key, or nothing for a key that has none (not a number of the default table).
const SettingRange* settingRange(std::string_view key);

} // namespace ombrel
