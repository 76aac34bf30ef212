// The lock view's life: made over the alert window when the lock screen comes up, set up from the
// settings, prepared for unlocking and relocking, destroyed when the lock screen goes.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/View.h"
#include "tests/lockview/DeviceFixture.h"
#include "tests/lockview/FixturePlugins.h"

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;

namespace {

// Reads an instance variable of `o` by name through the runtime. If no such variable exists, it
// records a non-fatal failure naming it and returns a value-initialised T (0 or false), so the
// test goes on instead of dereferencing null.
template<class T>
T field(Object* o, const char* name)
{
    T* at = runtime::ivarAddress<T>(o, name);
    EXPECT_NE(at, nullptr) << name;
    return at ? *at : T {};
}

using LockView = DeviceFixture;

// Boots the default device and checks the view that the lock screen makes: its class, its place in
// the window, that it takes no touches, its tag constants, its defaults and the library's recorded
// state.
TEST_F(LockView, LockingMakesOneLockViewOnTopOfTheAlertWindow)
{
    boot();
    Object* lv = lockView();
    ASSERT_NE(lv, nullptr);
    auto* view = static_cast<uikit::View*>(lv);
    EXPECT_EQ(view->className(), "OmbrelView");
    ASSERT_NE(view->superview(), nullptr);
    // The last entry of subviews() is drawn above all its siblings, so this proves the lock view
    // is frontmost in the alert window.
    EXPECT_EQ(view->superview()->subviews().back().get(), view);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    struct Tag {
        const char* name;
        std::int32_t value;
    } tags[] = { { "kCam", 1 }, { "kUnlock", 2 }, { "kFolder", 4 }, { "kTrack", 400 }, { "kLockApp", 500 },
        { "kFolderApp", 600 }, { "kContactMin", 1001 }, { "kContactMax", 1994 }, { "kPlaylistMin", 2001 },
        { "kWidgetMin", 3000 }, { "kWidgetMax", 3100 } };
    // Each tag is read as a 32-bit integer and compared to the listed value; the trace names the
    // tag that differs.
    for (auto t : tags)
        EXPECT_EQ(field<std::int32_t>(lv, t.name), t.value) << t.name;
    EXPECT_FLOAT_EQ(field<quartz::Float>(lv, "iconSize"), 60);
    EXPECT_TRUE(field<bool>(lv, "shouldShowTrack"));
    // The booted default profile reports system version 5.1, and both flags must be set once the
    // lock screen is up.
    auto state = libraryState();
    EXPECT_EQ(state["initialised"], true);
    EXPECT_EQ(state["lockScreen"], true);
    EXPECT_DOUBLE_EQ(state["systemVersion"].get<double>(), 5.1);
}

// Each case lists the settings to write, the icon size the lock view should end with, and whether
// each side view is enabled. The plug-in that answers the left choice is installed in every case.
TEST_F(LockView, SettingsShapeTheSetUp)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        quartz::Float iconSize;
        bool right, left;
    } cases[] = {
        { {}, 60, false, false },
        { { { "kIconSize", "35" } }, 30, false, false },
        { { { "kRightView", "__NONE__" }, { "kLeftView", "com.example.panel" } }, 60, false, true },
        // A chosen plug-in that is not installed leaves its side disabled.
        { { { "kRightView", "com.example.not-installed" }, { "kLeftView", "__NONE__" } }, 60, false, false },
    };
    for (auto& c : cases) {
        // Builds a readable trace label from the settings, for example "settings: kIconSize=35";
        // an empty list is labelled "the defaults".
        std::string name = "settings:";
        for (auto& [k, v] : c.settings)
            name += " " + k + "=" + v;
        SCOPED_TRACE(c.settings.empty() ? "the defaults" : name);
        // A fresh root per case keeps one case's settings out of the next.
        freshRoot();
        installFixturePlugin(root, "panel.bundle", "FixturePanel");
        for (auto& [k, v] : c.settings)
            setSetting(k, v);
        // Each case needs a fresh process for its device; here only the set-up is compared, so one
        // device per case is booted in a child process.
        ASSERT_EXIT(
            {
                boot();
                Object* lv = lockView();
                bool ok = lv && field<quartz::Float>(lv, "iconSize") == c.iconSize
                    && field<bool>(lv, "isRightViewEnabled") == c.right && field<bool>(lv, "isLeftViewEnabled") == c.left;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "iconSize " << c.iconSize;
    }
}

// Writes the setting before booting, so the library sees it while the lock screen comes up.
TEST_F(LockView, EnabledOffMakesNoLockView)
{
    makeRoot();
    setSetting("enabled", "false");
    boot();
    EXPECT_EQ(lockView(), nullptr);
    // Both the object lookup and the library's own record must be empty.
    EXPECT_EQ(libraryState()["lockView"], nullptr);
}

// Walks the unlock preparation and then the relock. The relock must clear every flag that was set
// along the way, and the slider thumb must be visible again.
TEST_F(LockView, PrepareForUnlockThenRelockEndsInteractive)
{
    boot();
    Object* lv = lockView();
    ASSERT_NE(lv, nullptr);
    runtime::send(lv, Sel("prepareForUnlock"));
    EXPECT_TRUE(field<bool>(lv, "disableInteraction"));
    EXPECT_EQ(libraryState()["unlockInProgress"], true);
    // Sets these two flags by hand, so the false checks below prove that prepareForRelock clears
    // them rather than that they were never set.
    runtime::send(lv, Sel("setDeviceShouldUnlock:"), true);
    runtime::send(lv, Sel("setFolderUnlock:"), true);
    runtime::send(lv, Sel("prepareForRelock"));
    for (const char* name : { "disableInteraction", "folderUnlock", "deviceShouldUnlock" })
        EXPECT_FALSE(field<bool>(lv, name)) << name;
    EXPECT_EQ(libraryState()["unlockInProgress"], false);
    // Waits 0.2 s of device time so the thumb's fade-in has ended; presentedOpacity reads the
    // on-screen animation value, not the model value.
    device->wait(0.2);
    auto* thumb = static_cast<uikit::View*>(runtime::send<Object*>(lv, Sel("trackSlider")));
    EXPECT_FLOAT_EQ(thumb->presentedOpacity(), 1.0f); // shown again
}

// Unlocks through the system's shared away controller and expects the lock view and the library
// state to go. Then it locks again and expects exactly one new lock view.
TEST_F(LockView, UnlockDestroysTheLockViewAndTheNextLockMakesOne)
{
    boot();
    ASSERT_NE(lockView(), nullptr);
    Object* controller = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
    runtime::send(controller, Sel("unlockWithSound:"), false);
    device->wait(2);
    EXPECT_FALSE(device->state().locked);
    EXPECT_EQ(lockView(), nullptr);
    auto state = libraryState();
    EXPECT_EQ(state["initialised"], false);
    EXPECT_EQ(state["lockScreen"], false);
    device->lock();
    device->wait(1);
    ASSERT_NE(lockView(), nullptr);
    int count = 0;
    // Counts every OmbrelView in the window; a count of 2 would mean the old view survived the
    // unlock.
    for (auto& sub : static_cast<uikit::View*>(lockView())->superview()->subviews())
        count += sub->className() == "OmbrelView";
    EXPECT_EQ(count, 1);
}

} // namespace
