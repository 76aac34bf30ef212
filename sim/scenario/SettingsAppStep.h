#pragma once
// The `prefs` scenario line: the Settings application, run as `ombrel prefs` in a process of its
// own on the device's root (the phone's two programs never share a process: each has its own
// runtime), while SpringBoard waits. What the person changes there reaches the lock screen at its
// next set-up, as on the phone.

#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

// Runs `ombrel prefs --root ROOT VERB WORDS...`; nothing when it did what was asked, else what it
// said on stderr (or why it could not run).
std::optional<std::string> runSettingsApp(const std::string& verb, const std::vector<std::string>& words);

} // namespace ombrel::sim
