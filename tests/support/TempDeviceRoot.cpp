/*
 * Builds the settings folder in a fresh temporary folder, points the device root there, and resets
 * the root to empty on destruction.
 */
#include "tests/support/TempDeviceRoot.h"

#include "platform/foundation/DeviceRoot.h"

#include <filesystem>

namespace ombrel::testing {

TempDeviceRoot::TempDeviceRoot(std::string_view prefix)
    : m_folder(prefix)
{
    std::filesystem::create_directories(m_folder.path() + "/var/mobile/Library/Preferences");
    foundation::setDeviceRoot(m_folder.path());
}

TempDeviceRoot::~TempDeviceRoot() { foundation::setDeviceRoot(""); }

} // namespace ombrel::testing
