// The side views as a user meets them: the plug-ins installed in the device, the ones chosen for
// each side parked outside the screen edges, tinted, pulled in by the finger and let go, and the
// choice of a plug-in that is gone reset in the settings file.
#include "platform/runtime/Runtime.h"
#include <filesystem>
#include <fstream>
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "tests/lockview/DeviceFixture.h"
#include "tests/lockview/FixturePlugins.h"

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;

namespace {

using Strings = std::vector<std::string>;

// Helpers over DeviceFixture that install the fixture plug-ins, read the lock view's side views,
// flags and predicates, read the settings file, unlock with the thumb, and filter side-view
// notifications out of the event log.
struct SideViews : DeviceFixture {
    // The fixture plug-ins, in listing order; the twin answers the panel's identifier too.
    void installAll()
    {
        // The letter prefixes fix the scan order, so a-panel is met before b-twin, which answers
        // the same identifier.
        makeRoot();
        installFixturePlugin(root, "a-panel.bundle", "FixturePanel");
        installFixturePlugin(root, "b-twin.bundle", "FixtureTwin");
        installFixturePlugin(root, "c-nameless.bundle", "FixtureNameless");
        installFixturePlugin(root, "d-plain.bundle", "FixturePlain");
        installFixturePlugin(root, "e-settings.bundle", "FixtureWithSettings");
        installFixturePlugin(root, "f-nil.bundle", "FixtureNilInit");
        installFixturePlugin(root, "g-notaview.bundle", "FixtureNotAView");
        installFixturePlugin(root, "h-empty-name.bundle", "FixtureEmptyName");
    }
    // Returns whatever view the lock view answers for the named property; it is null when that
    // side has no plug-in.
    uikit::View* side(const char* property) const
    {
        return static_cast<uikit::View*>(runtime::send<Object*>(lockView(), Sel(property)));
    }
    // Sends a BOOL-returning predicate to the lock view and returns its answer.
    bool ask(const char* predicate) const { return runtime::send<bool>(lockView(), Sel(predicate)); }
    // Reads the flag in place through its ivar address; the name has to be one the lock view
    // declares.
    bool flag(const char* field) const { return *runtime::ivarAddress<bool>(lockView(), field); }
    // Reads the stored settings file. A missing key or a value that is not a string yields an
    // empty string, so a comparison with "__NONE__" then fails.
    std::string stored(const char* key) const
    {
        foundation::Value settings = storedSettings();
        const foundation::Value* v = settings.find(key);
        return v && v->asString() ? *v->asString() : std::string();
    }
    // Drags the thumb onto the unlock button as a person would; whether the phone unlocked.
    bool unlockWithThumb()
    {
        // Touches at x 160 and slides to x 275 on the same row. After one second it reports
        // whether the device left the locked state.
        device->touchDown(160, 402.5);
        device->touchMove(275, 402.5);
        device->touchUp(275, 402.5);
        device->wait(1);
        return !device->state().locked;
    }
    // Keeps only the events that begin with "notificationPosted sideView" and drops that prefix,
    // so "notificationPosted sideViewWillOpen" becomes "sideViewWillOpen".
    std::vector<std::string> sideViewNotifications(std::size_t from) const
    {
        Strings out;
        for (const std::string& e : eventsSince(from))
            if (e.find("notificationPosted sideView") == 0)
                out.push_back(e.substr(std::string("notificationPosted ").size()));
        return out;
    }
};

// Two chosen plug-ins, one of which answers no name, must both be made, parked and disabled for
// showing until a finger pulls them in.
TEST_F(SideViews, TheChosenPluginsAreParkedOutsideTheirEdgesBeneathTheLockView)
{
    installAll();
    setSetting("kRightView", "com.example.panel");
    setSetting("kLeftView", "com.example.nameless"); // answers no name, yet can be shown
    boot();
    uikit::View* right = side("rightSideView");
    uikit::View* left = side("leftSideView");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->className(), "FixturePanel") << "the first of two bundles with one identifier";
    EXPECT_EQ(left->className(), "FixtureNameless");
    // The right panel starts at x 320 and the left one at x -220, which is minus its width of 220.
    // Each therefore lies just outside the screen with its inner edge on the edge; both are 460
    // high at y 20.
    EXPECT_EQ(right->frame(), quartz::makeRect(320, 20, 220, 460));
    EXPECT_EQ(left->frame(), quartz::makeRect(-220, 20, 220, 460));
    auto* lv = static_cast<uikit::View*>(lockView());
    ASSERT_EQ(right->superview(), lv->superview()) << "in the lock window";
    const auto& inWindow = lv->superview()->subviews();
    // Gives a view's index among the window's subviews; a lower index means it is drawn beneath. A
    // view that is not found gets the count of subviews.
    auto at = [&](uikit::View* v) { return std::find(inWindow.begin(), inWindow.end(), runtime::Ref<uikit::View>(v)) - inWindow.begin(); };
    EXPECT_LT(at(right), at(lv));
    EXPECT_LT(at(left), at(lv));
    EXPECT_TRUE(flag("isRightViewEnabled"));
    EXPECT_TRUE(flag("isLeftViewEnabled"));
    // Parked means neither showing nor open.
    for (const char* p : { "rightViewShowing", "rightViewOpen", "leftViewShowing", "leftViewOpen" })
        EXPECT_FALSE(ask(p)) << p;
}

// For each choice that no usable plug-in answers, the side stays empty and disabled, and the
// settings file ends with "__NONE__" for that side, so the next boot does not try again.
TEST_F(SideViews, AChoiceWhosePluginIsGoneIsResetForGood)
{
    struct Case {
        const char* identifier;
        const char* why;
    } cases[] = {
        { "com.example.missing", "no bundle answers it" },
        { "com.example.notaview", "its principal class is no view" },
    };
    for (const Case& c : cases) {
        // freshRoot clears the previous case's files before installAll lays the plug-ins down
        // again.
        freshRoot();
        installAll();
        setSetting("kRightView", c.identifier);
        ASSERT_EXIT(
            {
                boot();
                bool ok = side("rightSideView") == nullptr && !flag("isRightViewEnabled") && stored("kRightView") == "__NONE__";
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.identifier << ": " << c.why;
    }
}

// Boots with every fixture plug-in installed but none chosen. Each bundle's instance announces
// itself when made, so counting those notifications shows how many were made during the scan.
TEST_F(SideViews, PluginsContributeTheirSettingsAndNoInstanceSurvivesTheScan)
{
    installAll();
    boot();
    // Every bundle was loaded and its instance made, then all went again: no class of theirs stays.
    std::size_t made = 0;
    // Only an exact "notificationPosted fixturePluginMade" event counts.
    for (const std::string& e : eventsSince(0))
        made += e == "notificationPosted fixturePluginMade";
    EXPECT_EQ(made, 6u) << "one per bundle whose instance initialised";
    // A null class lookup shows the bundle's classes were unloaded after the scan.
    EXPECT_EQ(runtime::lookUpClass("FixturePanel"), nullptr);
    foundation::Value settings = storedSettings();
    // A plug-in's settings are stored under its identifier as key; the nameless plug-in
    // contributes none.
    const foundation::Value* contributed = settings.find("com.example.settings");
    ASSERT_NE(contributed, nullptr);
    EXPECT_EQ(*contributed, foundation::Value::dictionary({ { "volume", foundation::Value::integer(3) } }));
    EXPECT_EQ(settings.find("com.example.nameless"), nullptr);
}

// Entries of the plug-in directory that are no plug-in are passed over; the one real plug-in behind
// them is still found and the lock screen comes up.
TEST_F(SideViews, BrokenBundlesArePassedOver)
{
    namespace fs = std::filesystem;
    // Builds the plug-in directory by hand with one bad entry of each kind, ordered by letter
    // prefix, ahead of the one good plug-in.
    makeRoot();
    fs::path dir = fs::path(root) / "Library/Ombrel/SideViews";
    // Creates the parent directories, then writes the bytes in binary mode, replacing any file
    // already there.
    auto write = [](const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };
    // A regular file whose name ends in .bundle.
    write(dir / "a-plain-file.bundle", "not a folder");
    // A bundle folder with no Info.plist.
    fs::create_directories(dir / "b-no-info.bundle");
    // An Info.plist whose principal class the executable does not define.
    installFixturePlugin(root, "c-no-such-class.bundle", "NoSuchClass");
    installFixturePlugin(root, "d-wrong-format.bundle", "FixturePanel");
    // Swaps the executable for a file that is not a loadable library.
    fs::remove(dir / "d-wrong-format.bundle/FixturePlugins.so");
    write(dir / "d-wrong-format.bundle/FixturePlugins.so", "\x7f""ELF but not really");
    installFixturePlugin(root, "e-missing-executable.bundle", "FixturePanel");
    // The Info.plist still names an executable, but the file is gone.
    fs::remove(dir / "e-missing-executable.bundle/FixturePlugins.so");
    // A truncated Info.plist that cannot be parsed.
    write(dir / "f-garbage-info.bundle/Info.plist", "<plist><dict><key>CFBundleExecutable</key>");
    installFixturePlugin(root, "g-panel.Bundle", "FixturePanel"); // the extension differs in case
    installFixturePlugin(root, "h-plain.bundle", "FixturePlain");
    setSetting("kRightView", "com.example.plain");
    setSetting("kLeftView", "com.example.panel"); // only in the ".Bundle" folder: no plug-in
    boot();
    // The lock screen came up despite every bad entry.
    EXPECT_TRUE(device->state().locked);
    ASSERT_NE(side("rightSideView"), nullptr);
    EXPECT_EQ(side("rightSideView")->className(), "FixturePlain");
    EXPECT_EQ(side("leftSideView"), nullptr);
    EXPECT_EQ(stored("kLeftView"), "__NONE__");
}

// A plug-in that fails in its own code is passed over like one that does not load: the lock screen
// comes up (and again at the next lock) and the thumb unlocks; a later bundle answering the same
// identifier serves the side, and without one the choice is reset.
TEST_F(SideViews, APluginThatFailsIsPassedOver)
{
    // Each principal class fails in a different place, either while it is made or when asked for
    // its identifier.
    struct Case {
        const char* principal;
        const char* how;
    } cases[] = {
        { "FixtureNilInit", "init gives nothing" },
        { "FixtureThrowingInit", "init throws a C++ exception" },
        { "FixtureRaisingInit", "init raises the platform's exception" },
        { "FixtureThrowingIdentifier", "identifier throws" },
    };
    for (const Case& c : cases)
        for (bool twin : { false, true }) {
            freshRoot();
            // The failing bundle's a- prefix puts it before b-panel in the scan.
            installFixturePlugin(root, "a-failing.bundle", c.principal);
            if (twin)
                installFixturePlugin(root, "b-panel.bundle", "FixturePanel");
            setSetting("kRightView", "com.example.panel");
            // The child must see the side served or reset, then unlock with the thumb, relock with
            // a lock view present, and unlock again. Failing any one exits with 1.
            ASSERT_EXIT(
                {
                    boot();
                    uikit::View* right = side("rightSideView");
                    bool served = twin ? right && right->className() == "FixturePanel"
                                       : !right && !flag("isRightViewEnabled") && stored("kRightView") == "__NONE__";
                    bool unlocked = unlockWithThumb();
                    device->lock();
                    bool relocked = device->state().locked && lockView();
                    std::exit(served && unlocked && relocked && unlockWithThumb() ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "")
                << c.how << (twin ? ", listed before a good plug-in" : ", alone");
        }
}

// With theme colours on, the panel's background after set-up follows the theme only when it is
// flat and the plug-in asks. Its alpha is then kept at 0.8 or above.
TEST_F(SideViews, ThePanelTakesTheThemeColourWhenItAsks)
{
    struct Case {
        const char* plugin;
        bool flat;
        const char* alpha;
        float r, g, b, a; // the background after set-up
    } cases[] = {
        { "com.example.panel", true, "0.5", 0.780f, 0.200f, 0.137f, 0.8f }, // never below 0.8
        { "com.example.panel", true, "0.95", 0.780f, 0.200f, 0.137f, 0.95f },
        { "com.example.panel", false, "0.5", 0, 0, 0, 0.9f },                // not flat: its own
        { "com.example.plain", true, "0.5", 0, 0, 0, 0.9f },                 // does not ask
    };
    // Every case writes the same theme settings and varies only the plug-in, flatness and alpha.
    for (const Case& c : cases) {
        freshRoot();
        installAll();
        setSetting("kRightView", c.plugin);
        setSetting("kThemeSideBars", "yes");
        setSetting("kDateHeaderFlat", c.flat ? "yes" : "no");
        setSetting("kDateHeaderAlpha", c.alpha);
        setSetting("kDateHeaderTheme", "_red");
        // In the child, each colour channel must be within 0.001 of the expected one.
        ASSERT_EXIT(
            {
                boot();
                uikit::View* right = side("rightSideView");
                auto* color = right ? right->backgroundColor() : nullptr;
                bool ok = color && std::abs(color->red - c.r) < 1e-3 && std::abs(color->green - c.g) < 1e-3
                    && std::abs(color->blue - c.b) < 1e-3 && std::abs(color->alpha - c.a) < 1e-3;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.plugin << " flat " << c.flat << " alpha " << c.alpha;
    }
}

// Drives the right panel with one finger, from the edge to fully open and then closed by a tap,
// checking position, predicates, notifications and dimming at each step.
TEST_F(SideViews, APullFromTheRightEdgeRevealsThePanelAndATapClosesIt)
{
    installAll();
    setSetting("kRightView", "com.example.panel");
    boot();
    // Lets the boot settle before any touch.
    device->wait(0.5);
    uikit::View* right = side("rightSideView");
    ASSERT_NE(right, nullptr);
    // Marks the log, so only notifications from this gesture on are compared.
    std::size_t from = eventCount();
    // x 317 lies 3 points inside the right edge of the 320-wide screen, which starts a grab of the
    // right panel.
    device->touchDown(317, 240);
    EXPECT_TRUE(flag("grabRight"));
    device->touchMove(200, 240);
    EXPECT_FLOAT_EQ(right->frame().origin.x, 200) << "the panel follows the finger";
    EXPECT_TRUE(ask("rightViewShowing"));
    EXPECT_FALSE(ask("rightViewOpen"));
    // The open origin is 320 - 220 = 100, so a finger at 50 is held at 101.
    device->touchMove(50, 240);
    EXPECT_FLOAT_EQ(right->frame().origin.x, 101) << "never past one point short of open";
    device->touchUp(50, 240);
    device->wait(0.1);
    // At 0.1 s after release the panel is still moving, so only the opening notice has been
    // posted.
    EXPECT_EQ(sideViewNotifications(from), (Strings { "sideViewWillOpen" })) << "still sliding";
    device->wait(0.15);
    // After 0.25 s in all the slide has ended exactly at the open origin.
    EXPECT_FLOAT_EQ(right->frame().origin.x, 100);
    EXPECT_TRUE(ask("rightViewOpen"));
    EXPECT_EQ(sideViewNotifications(from), (Strings { "sideViewWillOpen", "sideViewDidOpen" }));
    // Every side-view notification in the whole trace carries the panel's identifier as its
    // object.
    for (const host::TraceEvent& e : device->trace())
        if (e.name == "notificationPosted" && e.fields["name"].get<std::string>().starts_with("sideView")) {
            EXPECT_EQ(e.fields["object"], "com.example.panel") << "the panel names itself";
        }
    // The screen does not dim while the panel is open.
    device->wait(10);
    // After 10 s with the panel open, the screen has still not dimmed.
    EXPECT_FALSE(device->state().screenDimmed);

    // A tap anywhere closes it.
    from = eventCount();
    // x 40 lies left of the open panel, which spans x 100 to 320.
    device->touchDown(40, 300);
    device->touchUp(40, 300);
    EXPECT_FALSE(flag("grabRight")) << "cleared at once";
    device->wait(0.25);
    // After 0.25 s it is back at its parked origin of 320.
    EXPECT_FLOAT_EQ(right->frame().origin.x, 320);
    EXPECT_FALSE(ask("rightViewShowing"));
    EXPECT_EQ(sideViewNotifications(from), (Strings { "sideViewWillClose", "sideViewDidClose" }));
    // Closing gives the thumb back, and dragging it unlocks.
    EXPECT_TRUE(unlockWithThumb()) << "the thumb is back and unlocks";
}

// Same pull on the left side, but the finger stops one point short and the touch is then
// cancelled.
TEST_F(SideViews, APanelHeldShortOfOpenIsShowingButNotOpen)
{
    installAll();
    setSetting("kLeftView", "com.example.panel");
    boot();
    uikit::View* left = side("leftSideView");
    ASSERT_NE(left, nullptr);
    // x 3 is within the left edge, which starts a left grab.
    device->touchDown(3, 240);
    device->touchMove(219, 240);
    // -1 is 219 - 220; it is one point short of open, so leftViewOpen stays false.
    EXPECT_FLOAT_EQ(left->frame().origin.x, -1);
    EXPECT_TRUE(ask("leftViewShowing"));
    EXPECT_FALSE(ask("leftViewOpen"));
    device->touchCancel(219, 240);
    EXPECT_FLOAT_EQ(left->frame().origin.x, -1) << "a cancelled grab leaves the panel where it is";
}

} // namespace
