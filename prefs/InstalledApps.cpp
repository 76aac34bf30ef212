/*
 * Lists the installed applications for the settings pane's pickers by reading each bundle's
 * Info.plist under the device's "/Applications" folder.
 */
#include "prefs/InstalledApps.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>

namespace ombrel::prefs {

std::vector<InstalledApp> installedApps()
{
    std::vector<InstalledApp> apps;
    std::optional<std::string> folder = foundation::hostPath("/Applications");
    std::optional<std::vector<std::string>> entries = folder ? foundation::contentsOfDirectory(*folder) : std::nullopt;
    // A folder that is missing or cannot be listed gives an empty list.
    if (!entries)
        return apps;
    for (const std::string& entry : *entries) {
        if (!entry.ends_with(".app"))
            continue;
        std::optional<foundation::Value> info = foundation::readPropertyList(*folder + "/" + entry + "/Info.plist");
        const foundation::Value* id = info ? info->find("CFBundleIdentifier") : nullptr;
        // A bundle whose plist is unreadable, or has no non-empty string identifier, is left out.
        if (!id || !id->asString() || id->asString()->empty())
            continue;
        const foundation::Value* name = info->find("CFBundleDisplayName");
        // Without a display name, the folder name minus ".app" is used, so "Maps.app" becomes
        // "Maps".
        apps.push_back({ *id->asString(), name && name->asString() ? *name->asString() : entry.substr(0, entry.size() - 4) });
    }
    // Names are compared byte-wise, so uppercase sorts before lowercase. Stable sorting keeps
    // directory order among equal names.
    std::stable_sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) { return a.name < b.name; });
    return apps;
}

} // namespace ombrel::prefs
