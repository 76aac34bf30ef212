/*
 * Finds and checks the host folder that stands for a device: the default place from the
 * environment, the absolute normalised form of a given path, and the test for a readable device
 * description dictionary. useDeviceRoot chains the three and, only on success, makes the folder
 * the process's device root, which later settings reads and writes rely on.
 */
#include "sim/RootFolder.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace ombrel::sim {

std::string defaultDeviceRoot()
{
    // Only absolute values count, so an empty or relative XDG_DATA_HOME such as "data" falls
    // through to HOME, and an empty answer means neither gave an absolute path.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/ombrel/device";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/ombrel/device";
    return {};
}

std::string absoluteFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::string text = absolute.lexically_normal().string();
    // lexically_normal keeps a trailing separator, so it is stripped here, e.g. "/tmp/root/"
    // becomes "/tmp/root", while "/" alone is kept.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool isDeviceRoot(const std::string& hostFolder)
{
    auto description = foundation::readPropertyList(hostFolder + kDeviceDescriptionPath);
    return description && description->asDictionary();
}

bool useDeviceRoot(const std::string& rootOption, const char* command, std::ostream& err)
{
    std::string root = absoluteFolder(rootOption.empty() ? defaultDeviceRoot() : rootOption);
    if (root.empty() || !isDeviceRoot(root)) {
        err << "ombrel " << command << ": " << (root.empty() ? std::string("no device root") : root)
            << " is not a device root; make one with: ombrel init --root DIR\n";
        return false;
    }
    foundation::setDeviceRoot(root);
    return true;
}

} // namespace ombrel::sim
