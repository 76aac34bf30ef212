#pragma once
// The bundles built with the command, installed into a device root by `ombrel init` as the phone's
// package installs them: the side-view plug-ins into "/Library/Ombrel/SideViews", the settings pane
// where the Settings application finds it.

#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

// build/plugins beside the command's build/bin.
std::string defaultPluginsFolder();

// Copies every "*.bundle" folder of `from` into the device's plug-in directory (the device root
// must be set), replacing an older copy whole. The names installed, in order; nothing when a copy
// failed (`error` says which).
std::optional<std::vector<std::string>> installPlugins(const std::string& from, std::string& error);

// build/prefs beside the command's build/bin: the settings pane's bundle and its entry.
std::string defaultPrefsFolder();

// Copies every "*.bundle" of `from` into "/Library/PreferenceBundles" and every "*.plist" (a pane's
// entry in the Settings application) into "/Library/PreferenceLoader/Preferences", replacing older
// copies. The bundles installed; nothing when a copy failed.
std::optional<std::vector<std::string>> installSettingsPanes(const std::string& from, std::string& error);

} // namespace ombrel::sim
