/*
 * Installs a test plug-in bundle: a folder under the root's SideViews with an Info.plist and a
 * symbolic link to the fixture executable.
 */
#include "tests/lockview/FixturePlugins.h"
#include "platform/foundation/PropertyList.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace lockviewtest {

void installFixturePlugin(const std::string& root, const std::string& folder, const std::string& principalClass)
{
    namespace fs = std::filesystem;
    fs::path bundle = fs::path(root) / "Library/Ombrel/SideViews" / folder;
    fs::create_directories(bundle);
    using foundation::Value;
    Value info = Value::dictionary({ { "CFBundleExecutable", Value::string("FixturePlugins.so") },
        { "NSPrincipalClass", Value::string(principalClass) }, { "CFBundleIdentifier", Value::string("com.example." + folder) } });
    ASSERT_TRUE(foundation::writePropertyList((bundle / "Info.plist").string(), info));
    std::error_code error;
    // The error code reports failure without throwing, e.g. when the link already exists from an
    // earlier install of the same folder.
    fs::create_symlink(OMBREL_FIXTURE_PLUGINS_PATH, bundle / "FixturePlugins.so", error);
    ASSERT_FALSE(error) << error.message();
}

} // namespace lockviewtest
