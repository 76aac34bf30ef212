#pragma once
// A device root in a fresh temporary folder, set as the process's device root for the life of the
// object and removed afterwards. It holds only the settings file's folder: enough for the settings
// store and the log; a phone to boot is made by `ombrel init` (CommandRunner.h).

#include "tests/support/TemporaryFolder.h"

#include <string>

namespace ombrel::testing {

class TempDeviceRoot {
public:
    explicit TempDeviceRoot(std::string_view prefix = "ombrel-test");
    ~TempDeviceRoot();
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    const std::string& folder() const { return m_folder.path(); }
    // The host path of a device path ("/var/mobile/log").
    std::string path(const std::string& devicePath) const { return m_folder.path() + devicePath; }

private:
    TemporaryFolder m_folder;
};

} // namespace ombrel::testing
