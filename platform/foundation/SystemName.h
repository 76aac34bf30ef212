#pragma once
// The device's `uname`: what its kernel says of itself, as the C library's call answers it. The
// machine field is the hardware's model code ("iPhone5,2"), which the device gives at boot from
// its profile; the other fields are the kernel's own. Before a device has said its model the
// machine field is empty, as nothing here may answer with this machine's own hardware.

#include <string>

namespace foundation {

struct SystemName {
    std::string sysname, nodename, release, version, machine;
};

// The device's model code; empty takes it back (no device).
void setMachineIdentifier(std::string);

SystemName uname();

} // namespace foundation
