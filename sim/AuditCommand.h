#pragma once
// `ombrel audit`: what a person who does not know the passcode can do on the device's locked
// screen, from its settings file, the installed plug-ins and the device profile
// (settings/StrangerAudit.h), as readable lines or JSON.

#include "settings/StrangerAudit.h"
#include <iosfwd>
#include <optional>
#include <string>

namespace ombrel::sim {

struct AuditOptions {
    std::string root; // empty means the default device root
    bool json = false;
};

// The facts of the device root set in foundation: Device.plist, the plug-in bundles in
// "/Library/Ombrel/SideViews", the address book and the media library. Nothing when the address
// book or media library exists but cannot be read (said on `err`).
std::optional<DeviceFacts> readDeviceFacts(std::ostream& err);

// Answers the exit status: 0 listed, 1 a phone database that cannot be read, 2 not a device root.
int runAudit(const AuditOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
