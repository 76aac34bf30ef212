#pragma once
// The side-view plug-in bundles built with the command, installed into a device root's
// "/Library/Ombrel/SideViews" by `ombrel init`, as the phone's package installs them.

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

} // namespace ombrel::sim
