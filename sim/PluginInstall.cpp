#include "sim/PluginInstall.h"
#include "core/PluginScan.h"
#include "platform/foundation/DeviceRoot.h"
#include <algorithm>
#include <filesystem>

namespace ombrel::sim {

namespace fs = std::filesystem;

std::string defaultPluginsFolder()
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path().parent_path() / "plugins").lexically_normal().string();
}

std::optional<std::vector<std::string>> installPlugins(const std::string& from, std::string& error)
{
    std::vector<std::string> installed;
    std::error_code code;
    std::optional<std::string> target = foundation::hostPath(kSideViewsDirectory);
    if (!target) {
        error = "no device root";
        return std::nullopt;
    }
    if (!fs::is_directory(from, code))
        return installed; // a command without built plug-ins installs none
    std::vector<fs::path> bundles;
    for (const auto& entry : fs::directory_iterator(from, code))
        if (entry.is_directory() && entry.path().extension() == ".bundle")
            bundles.push_back(entry.path());
    std::sort(bundles.begin(), bundles.end());
    fs::create_directories(*target, code);
    for (const fs::path& bundle : bundles) {
        fs::path destination = fs::path(*target) / bundle.filename();
        fs::remove_all(destination, code);
        fs::copy(bundle, destination, fs::copy_options::recursive, code);
        if (code) {
            error = "cannot copy " + bundle.string() + " to " + destination.string() + ": " + code.message();
            return std::nullopt;
        }
        installed.push_back(bundle.filename().string());
    }
    return installed;
}

} // namespace ombrel::sim
