#pragma once
// Test plug-in bundles in a device root's "/Library/Ombrel/SideViews": each a folder with an
// Info.plist naming the fixture executable (linked, not copied, so every bundle maps the same
// image) and one of its principal classes.

#include <string>

namespace lockviewtest {

// Installs `folder` (e.g. "a-panel.bundle") with the fixture class as its principal class.
void installFixturePlugin(const std::string& root, const std::string& folder, const std::string& principalClass);

} // namespace lockviewtest
