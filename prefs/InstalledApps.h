#pragma once
// The applications installed on the device ("/Applications/*.app"), for the pane's application
// pickers: identifier and the name a person knows it by, sorted by that name.

#include <string>
#include <vector>

namespace ombrel::prefs {

struct InstalledApp {
    std::string identifier, name;
};
std::vector<InstalledApp> installedApps();

} // namespace ombrel::prefs
