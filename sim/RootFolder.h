#pragma once
// Where device roots live on the host, and how the command recognises one.

#include <iosfwd>
#include <string>

namespace ombrel::sim {

// The device description that marks a folder as a device root.
inline constexpr const char* kDeviceDescriptionPath = "/var/ombrel/Device.plist";

// $XDG_DATA_HOME/ombrel/device, else ~/.local/share/ombrel/device; empty when neither is known.
std::string defaultDeviceRoot();

// Absolute, normalised form of a host folder path.
std::string absoluteFolder(const std::string& path);

// A folder holding a readable device description.
bool isDeviceRoot(const std::string& hostFolder);

// For the verbs that work on an existing device: the --root option (empty for the default) made
// the process's device root; false, after telling `err` why (as "ombrel COMMAND: ..."), when it
// is not a device root.
bool useDeviceRoot(const std::string& rootOption, const char* command, std::ostream& err);

} // namespace ombrel::sim
