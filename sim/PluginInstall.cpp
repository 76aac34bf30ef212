/*
 * Copies bundles built beside the command into folders of the device root. Side-view plug-ins go
 * into the side-views directory. Settings panes' bundles and their ".plist" entries go into the
 * two preference directories. Default source folders are found from the running executable's path,
 * two levels up.
 */
#include "sim/PluginInstall.h"
#include "core/PluginScan.h"
#include "host/settings/SettingsApp.h"
#include "platform/foundation/DeviceRoot.h"
#include <algorithm>
#include <filesystem>

namespace ombrel::sim {

namespace fs = std::filesystem;



namespace {

// Copies every "*<extension>" entry of `from` into a device folder, replacing an older copy whole.
std::optional<std::vector<std::string>> copyEntries(const std::string& from, const char* deviceFolder, const char* extension, std::string& error)
{
    std::vector<std::string> installed;
    std::error_code code;
    std::optional<std::string> target = foundation::hostPath(deviceFolder);
    if (!target) {
        error = "no device root";
        return std::nullopt;
    }
    // A missing source folder installs nothing and still succeeds with an empty list.
    if (!fs::is_directory(from, code))
        return installed; // a command built without them installs none
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(from, code))
        if (entry.path().extension() == extension)
            entries.push_back(entry.path());
    // Sorting fixes the copy order and the names answered, whatever order the directory listing
    // gives.
    std::sort(entries.begin(), entries.end());
    fs::create_directories(*target, code);
    for (const fs::path& entry : entries) {
        fs::path destination = fs::path(*target) / entry.filename();
        // The old copy is removed first, so the copy replaces a bundle whole instead of merging
        // new files into old ones.
        fs::remove_all(destination, code);
        fs::copy(entry, destination, fs::copy_options::recursive, code);
        // Only the copy's outcome is tested. Filesystem calls taking an error_code clear it when
        // they succeed.
        if (code) {
            error = "cannot copy " + entry.string() + " to " + destination.string() + ": " + code.message();
            return std::nullopt;
        }
        installed.push_back(entry.filename().string());
    }
    return installed;
}

std::string besideBin(const char* folder)
{
    std::error_code error;
    // /proc/self/exe is Linux's link to the running executable. For …/build/bin/ombrel,
    // besideBin("plugins") answers …/build/plugins. If the link can't be read, the answer is
    // empty.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path().parent_path() / folder).lexically_normal().string();
}

} // namespace

std::optional<std::vector<std::string>> installPlugins(const std::string& from, std::string& error)
{
    return copyEntries(from, kSideViewsDirectory, ".bundle", error);
}

std::string defaultPluginsFolder() { return besideBin("plugins"); }
std::string defaultPrefsFolder() { return besideBin("prefs"); }

std::optional<std::vector<std::string>> installSettingsPanes(const std::string& from, std::string& error)
{
    std::optional<std::vector<std::string>> bundles = copyEntries(from, host::kPreferenceBundlesDirectory, ".bundle", error);
    // The plist copy runs only after the bundles succeed. Either failing answers nothing, though
    // files already copied stay, and only the bundle names are answered.
    if (!bundles || !copyEntries(from, host::kPreferenceLoaderDirectory, ".plist", error))
        return std::nullopt;
    return bundles;
}

} // namespace ombrel::sim
