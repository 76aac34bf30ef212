/*
 * Builds and drives a simulated device for lock view tests. makeRoot fills a temporary folder
 * through `ombrel init` once per root, setSetting edits that root's settings through the same
 * command, and boot starts an in-process device on the root with the library. TearDown releases
 * the device before the folder that holds its root. The lookups walk the device's windows:
 * lockView asks the alert window for its ombrelView, find and stockLockView search depth first by
 * class name, and viewsWithTag reads only the lock view's direct subviews. eventsSince flattens
 * trace entries into strings.
 */
#include "tests/lockview/DeviceFixture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Window.h"
#include "core/SystemNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/CommandRunner.h"

namespace lockviewtest {

namespace {

// Depth first, in subview order: returns the first match found, or null when no view in the tree
// has the class.
runtime::Object* findView(uikit::View* view, const char* className)
{
    if (view->className() == className)
        return view;
    for (auto& sub : view->subviews())
        if (runtime::Object* found = findView(sub.get(), className))
            return found;
    return nullptr;
}

} // namespace

void DeviceFixture::makeRoot(const std::string& profile, std::optional<std::string> passcode)
{
    // A root that already exists is kept, so later calls ignore their profile and passcode;
    // freshRoot clears it first to get a new one.
    if (!root.empty())
        return;
    // The folder, and so the root, lives until TearDown resets m_folder.
    m_folder = std::make_unique<ombrel::testing::TemporaryFolder>("ombrel-lockview");
    root = m_folder->path();
    std::vector<std::string> args { "init", "--root", root, "--profile", profile };
    if (passcode) {
        args.push_back("--passcode");
        args.push_back(*passcode);
    }
    auto init = ombrel::testing::ombrel(args);
    // A failed assertion here only returns from makeRoot, so the caller goes on with a root that
    // `ombrel init` did not finish.
    ASSERT_EQ(init.status, 0) << init.err;
}

void DeviceFixture::freshRoot(const std::string& profile)
{
    // Clearing root after TearDown is what stops makeRoot from returning early.
    TearDown();
    root.clear();
    makeRoot(profile);
}

void DeviceFixture::boot()
{
    makeRoot();
    device = host::makeInProcessDevice();
    options.root = root;
    options.libraryPath = OMBREL_LIBRARY_PATH;
    options.lockViewClass = ombrel::kLockViewClassName;
    options.settingsPath = ombrel::kSettingsFilePath;
    auto status = device->boot(options);
    ASSERT_TRUE(status) << status.error;
}

void DeviceFixture::TearDown()
{
    // The device goes first, while its root still exists on disk.
    device.reset();
    m_folder.reset();
}

void DeviceFixture::setSetting(const std::string& key, const std::string& value)
{
    ASSERT_FALSE(root.empty());
    auto set = ombrel::testing::ombrel({ "settings", "--root", root, "set", key, value });
    ASSERT_EQ(set.status, 0) << key << " = " << value << ": " << set.err;
}

runtime::Object* DeviceFixture::lockView() const
{
    static const runtime::Sel ombrelView("ombrelView");
    // Null when no SBAlertWindow is on screen.
    for (uikit::Window* w : device->windows())
        if (w->className() == "SBAlertWindow")
            return runtime::send<runtime::Object*>(w, ombrelView);
    return nullptr;
}

std::vector<uikit::View*> DeviceFixture::viewsWithTag(std::int32_t tag) const
{
    std::vector<uikit::View*> found;
    if (uikit::View* view = lockViewAsView())
        for (auto& sub : view->subviews())
            if (sub->tag() == tag)
                found.push_back(sub.get());
    return found;
}

std::string DeviceFixture::settingsPath() const { return root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist"; }

foundation::Value DeviceFixture::storedSettings() const
{
    // A missing or unreadable file gives an empty Value rather than a failure.
    return foundation::readPropertyList(settingsPath()).value_or(foundation::Value());
}

void DeviceFixture::storeSettings(const foundation::Value& settings)
{
    ASSERT_TRUE(foundation::writePropertyList(settingsPath(), settings));
}

uikit::View* DeviceFixture::find(const char* className) const
{
    for (uikit::Window* w : device->windows())
        if (runtime::Object* found = findView(w, className))
            return static_cast<uikit::View*>(found);
    return nullptr;
}

runtime::Object* DeviceFixture::stockLockView() const
{
    for (uikit::Window* w : device->windows())
        if (runtime::Object* found = findView(w, "SBAwayView"))
            return found;
    return nullptr;
}

nlohmann::json DeviceFixture::libraryState() const
{
    auto report = reinterpret_cast<const char* (*)()>(device->librarySymbol("ombrelStateJSON"));
    // An empty json when the library does not export the symbol.
    return report ? nlohmann::json::parse(report()) : nlohmann::json();
}

std::vector<std::string> DeviceFixture::eventsSince(std::size_t index) const
{
    std::vector<std::string> names;
    auto trace = device->trace();
    for (std::size_t i = index; i < trace.size(); ++i) {
        std::string name = trace[i].name;
        // An entry with a "name" field reads as both words, e.g. "notificationPosted
        // sideViewDidClose".
        if (trace[i].fields.contains("name"))
            name += " " + trace[i].fields["name"].get<std::string>();
        names.push_back(name);
    }
    return names;
}

} // namespace lockviewtest
