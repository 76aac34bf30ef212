// The quick-action gestures on the top bar of a booted phone: a finger taps, double-taps, holds and
// swipes on the date header strip, and the test records which widget action the stock lock view
// was asked to run (the actions themselves are replaced by a recorder here).
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/Window.h"
#include "tests/lockview/DeviceFixture.h"
#include <cstdio>
#include <functional>

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;

namespace {

// Each entry is the selector name of one widget action that ran. The list is global because
// `record` is installed as a plain method implementation and has no capture; bootWith clears it
// after boot, so only what the finger caused is left to compare.
std::vector<std::string> g_actions;
// The recorder put in place of every widget action: it keeps only the selector's name, so a case
// checks which action ran and how many times, while the real action has no effect.
void record(Object*, Sel cmd) { g_actions.push_back(cmd.name()); }

// The selectors the recorder takes over. bootWith swaps the implementation of each one SBAwayView
// has and adds each one it lacks, so an action is recorded whether or not the booted profile
// defines it.
const char* const kActions[] = { "activatorTorchToggle", "activatorBrightness", "presentNoteInView", "activatorFacebook",
    "activatorTweet", "activatorDoNotDisturb", "activatorAirplaneMode", "activatorWifi", "activatorBluetooth",
    "activatorRespring" };

using Finger = std::function<void(host::Device&, quartz::Point)>;

// Down, 50 ms, up, with no wait after. This lets kDoubleTap put its second tap 0.1 s after the
// first.
void tap(host::Device& d, quartz::Point p)
{
    d.touchDown(p.x, p.y);
    d.wait(0.05);
    d.touchUp(p.x, p.y);
}

// The one-second wait after the tap gives any action that runs later time to be recorded before
// the case compares.
const Finger kTap = [](host::Device& d, quartz::Point p) {
    tap(d, p);
    d.wait(1);
};
// Two taps 0.1 s apart, then the same one-second wait as kTap.
const Finger kDoubleTap = [](host::Device& d, quartz::Point p) {
    tap(d, p);
    d.wait(0.1);
    tap(d, p);
    d.wait(1);
};
// Held for three seconds with moves of at most one point. The "a hold acts once however long" case
// expects exactly one action.
const Finger kHold = [](host::Device& d, quartz::Point p) {
    d.touchDown(p.x, p.y);
    for (int i = 0; i < 30; ++i) // three seconds, the finger trembling a little
        d.wait(0.1), d.touchMove(p.x + (i % 2), p.y);
    d.touchUp(p.x, p.y);
    d.wait(1);
};
// Eight moves at 1/60 s intervals, each 1/8 of the way. For example, swipe(120, 0) steps 15 points
// right each time, and the finger lifts at +120.
Finger swipe(float dx, float dy)
{
    return [dx, dy](host::Device& d, quartz::Point p) {
        d.touchDown(p.x, p.y);
        for (int i = 1; i <= 8; ++i) {
            d.wait(1.0 / 60);
            d.touchMove(p.x + dx * i / 8, p.y + dy * i / 8);
        }
        d.touchUp(p.x + dx, p.y + dy);
        d.wait(1);
    };
}

// Fixture that boots a phone with chosen settings and with the widget actions recorded instead of
// run.
struct Activators : DeviceFixture {
    // Boots with those settings (values as `ombrel settings set` takes them) and the recorder in
    // place of every widget action.
    void bootWith(const char* profile, const std::vector<std::pair<std::string, std::string>>& settings, bool musicControls = false)
    {
        // The root and its settings must be written before boot(), which is when the phone reads
        // them.
        makeRoot(profile);
        for (const auto& [key, value] : settings)
            setSetting(key, value);
        // Set before boot, like the settings, so the phone comes up with the music controls
        // showing or not.
        options.mediaControls = musicControls;
        boot();
        // The actions are replaced only after boot, on the class that the stock lock view's
        // actions are looked up on.
        runtime::Class* away = runtime::lookUpClass("SBAwayView");
        for (const char* action : kActions)
            if (runtime::Method* m = runtime::getInstanceMethod(away, Sel(action)))
                runtime::setImplementation(m, &record);
            else
                runtime::addMethod(away, Sel(action), &record);
        // Cleared last, so anything recorded before the gesture is dropped.
        g_actions.clear();
    }
    uikit::View* topBar() const { return static_cast<uikit::View*>(runtime::send<Object*>(stockLockView(), Sel("topBar"))); }
    // The centre of the bar's bounds, converted with no target view into the coordinates the
    // device's touch calls take.
    quartz::Point topBarCentre() const
    {
        uikit::View* bar = topBar();
        quartz::Rect b = bar->bounds();
        return bar->convertPointTo({ b.size.width / 2, b.size.height / 2 }, nullptr);
    }
};

// One scenario: a profile, the settings written as strings, the gesture, and the exact sequence of
// actions expected.
struct Case {
    const char* name;
    const char* profile;
    std::vector<std::pair<std::string, std::string>> settings;
    Finger finger;
    std::vector<std::string> actions;
};

// A gesture's setting is a 1-based position in the "enabled" list, and the code at that position
// picks the action. With the list below, position 2 is "fb" (activatorFacebook), 3 is "torch", 4
// is "wifi" and 5 is "bluetooth".
TEST_F(Activators, AGestureOnTheTopBarRunsTheWidgetAtItsPosition)
{
    // Five widget codes; the cases below index into this list by position.
    const std::string list = R"({"enabled": ["brightness", "fb", "torch", "wifi", "bluetooth"]})";
    // Cases that expect nothing: a position of 7, past the list's five entries; "Torch", which
    // differs in case from a known code; and an "enabled" that is a dictionary. In the non-string
    // case, positions 1 and 2 are skipped over but counted, so 3 still reaches "wifi".
    const Case cases[] = {
        { "a double tap runs the second widget", "iphone5-6.1", { { "kActivatorTap", "2" }, { "kWidgets", list } }, kDoubleTap,
            { "activatorFacebook" } },
        { "a single tap waits for the second", "iphone5-6.1", { { "kActivatorTap", "2" }, { "kWidgets", list } }, kTap, {} },
        { "a single tap when one is enough", "iphone5-6.1",
            { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" }, { "kWidgets", list } }, kTap, { "activatorFacebook" } },
        // Below 6.0 "fb" leaves the list: the second entry is the torch, toggled once for every flash.
        { "below six the list closes up", "iphone4s-5.1.1",
            { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" }, { "kWidgets", list } }, kTap, { "activatorTorchToggle" } },
        { "a hold acts once however long", "iphone5-6.1", { { "kActivatorLongHold", "5" }, { "kWidgets", list } }, kHold,
            { "activatorBluetooth" } },
        { "a swipe right", "iphone5-6.1", { { "kActivatorSlideRight", "4" }, { "kWidgets", list } }, swipe(120, 0), { "activatorWifi" } },
        { "a swipe left", "iphone5-6.1", { { "kActivatorSlideLeft", "2" }, { "kWidgets", list } }, swipe(-120, 0), { "activatorFacebook" } },
        { "a swipe down", "iphone5-6.1", { { "kActivatorSlideDown", "3" }, { "kWidgets", list } }, swipe(0, 60), { "activatorTorchToggle" } },
        { "a swipe the other way runs nothing", "iphone5-6.1", { { "kActivatorSlideRight", "4" }, { "kWidgets", list } },
            swipe(-120, 0), {} },
        { "a position past the end", "iphone5-6.1",
            { { "kActivatorTap", "7" }, { "kActivatorDoubleTap", "no" }, { "kWidgets", list } }, kTap, {} },
        { "entries that are no strings keep their place", "iphone5-6.1",
            { { "kActivatorTap", "3" }, { "kActivatorDoubleTap", "no" }, { "kWidgets", R"({"enabled": [1, {"a": 2}, "wifi"]})" } },
            kTap, { "activatorWifi" } },
        { "a widget code nobody knows", "iphone5-6.1",
            { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" }, { "kWidgets", R"({"enabled": ["wifi", "Torch"]})" } }, kTap,
            {} },
        { "an enabled that is no list", "iphone5-6.1",
            { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" }, { "kWidgets", R"({"enabled": {"1": "wifi"}})" } }, kTap, {} },
        { "no widget list", "iphone5-6.1", { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" } }, kTap, {} },
    };
    // Each case boots inside ASSERT_EXIT, so the method swaps and the booted phone die with the
    // child process. The child writes what ran to stderr on a mismatch and reports the result
    // through its exit code; the empty matcher accepts any output.
    for (const Case& c : cases) {
        // The root is made fresh in the parent before each child, so no case sees the settings of
        // the one before.
        freshRoot(c.profile);
        ASSERT_EXIT(
            {
                bootWith(c.profile, c.settings);
                c.finger(*device, topBarCentre());
                if (g_actions != c.actions)
                    std::fprintf(stderr, "ran %s\n", ::testing::PrintToString(g_actions).c_str());
                std::exit(g_actions == c.actions ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// The list holds "wifi" at both positions, so any code read as 1 or 2 (for instance "-2" or "0x2"
// taken loosely) would record activatorWifi. An empty record with the phone still locked shows
// each code was rejected.
TEST_F(Activators, BadGestureCodesRunNothing)
{
    for (const char* code : { "abc", "-2", "0x2", "99999999999999999999", "" }) {
        freshRoot("iphone5-6.1");
        // storeSettings writes the code string exactly as given, rather than through setSetting as
        // bootWith does.
        ASSERT_EXIT(
            {
                // Written whole, as a hand-edited file would hold them.
                makeRoot("iphone5-6.1");
                foundation::Value settings = storedSettings();
                settings.set("kActivatorTap", foundation::Value::string(code));
                settings.set("kActivatorDoubleTap", foundation::Value::boolean(false));
                settings.set("kWidgets", foundation::Value::dictionary({ { "enabled",
                    foundation::Value::array({ foundation::Value::string("wifi"), foundation::Value::string("wifi") }) } }));
                storeSettings(settings);
                bootWith("iphone5-6.1", {});
                kTap(*device, topBarCentre());
                kDoubleTap(*device, topBarCentre());
                std::exit(g_actions.empty() && device->state().locked ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "code \"" << code << "\"";
    }
}

// The tap and the right swipe are both bound to existing widgets, so an empty record can only come
// from the music controls being shown; the third argument of bootWith turns them on.
TEST_F(Activators, WhileTheMusicControlsShowEveryGestureIsIgnored)
{
    bootWith("iphone5-6.1", { { "kActivatorTap", "1" }, { "kActivatorDoubleTap", "no" }, { "kActivatorSlideRight", "2" },
                                { "kWidgets", R"({"enabled": ["wifi", "bluetooth"]})" } },
        true);
    kTap(*device, topBarCentre());
    swipe(120, 0)(*device, topBarCentre());
    EXPECT_TRUE(g_actions.empty()) << ::testing::PrintToString(g_actions);
}

TEST_F(Activators, ADragOfTheThumbOverTheHeaderUnlocksAndRunsNothing)
{
    // A track margin that lifts the thumb into the header: the drag onto the unlock button is also
    // a swipe to the right on the header, whose recogniser must neither take the touch nor act.
    bootWith("iphone5-6.1", { { "kTrackMarginBottom", "559" }, { "kActivatorSlideRight", "2" },
                                { "kWidgets", R"({"enabled": ["wifi", "bluetooth"]})" } });
    // Views found by the tags 400 and 2, taken by the test as the thumb and the unlock button.
    std::vector<uikit::View*> thumb = viewsWithTag(400), unlock = viewsWithTag(2);
    ASSERT_FALSE(thumb.empty());
    ASSERT_FALSE(unlock.empty());
    quartz::Point from = thumb.front()->center(), to = unlock.front()->center();
    // The thumb's centre must sit above the bar's height, or the drag would not cross the header
    // and the test would prove nothing.
    ASSERT_LT(from.y, topBar()->frame().size.height) << "the thumb rests over the header";
    device->touchDown(from.x, from.y);
    // f = min(1, i/10), so the finger reaches the unlock button at move 10 (move 5 is halfway) and
    // holds there for moves 11 to 13.
    for (int i = 1; i <= 13; ++i) {
        device->wait(1.0 / 60);
        float f = std::min(1.0f, i / 10.0f);
        device->touchMove(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    }
    device->touchUp(to.x, to.y);
    device->wait(1);
    // Both checks matter: the drag still unlocks the phone, and the right-swipe binding on the
    // header records nothing.
    EXPECT_FALSE(device->state().locked);
    EXPECT_TRUE(g_actions.empty()) << ::testing::PrintToString(g_actions);
}

// After boot, the stored value of each gesture key is compared with "stored", where "0" means
// unbound. The top bar must have a recogniser exactly when the stored value is not "0".
TEST_F(Activators, CodesTheDeviceCannotHonourAreWrittenBackUnbound)
{
    // On iphone4s-5.1.1, codes 3 and 5 are written back as "0" while code 2 stays; on iphone5-6.1,
    // code 3 stays bound.
    struct Unbound {
        const char* profile;
        const char* key;
        const char* code;
        const char* stored; // after set-up
    } cases[] = {
        // Every phone has a front camera without a flash: "1" cannot stay bound.
        { "iphone5-6.1", "kActivatorSlideUp", "1", "0" },
        { "iphone4s-5.1.1", "kActivatorSlideUp", "1", "0" },
        { "iphone4s-5.1.1", "kActivatorLongHold", "3", "0" },
        { "iphone4s-5.1.1", "kActivatorTap", "5", "0" },
        { "iphone4s-5.1.1", "kActivatorTap", "2", "2" },
        { "iphone5-6.1", "kActivatorLongHold", "3", "3" },
    };
    for (const Unbound& c : cases) {
        freshRoot(c.profile);
        ASSERT_EXIT(
            {
                bootWith(c.profile, { { c.key, c.code } });
                const foundation::Value settings = storedSettings();
                const foundation::Value* stored = settings.find(c.key);
                bool recogniser = !topBar()->gestureRecognizers().empty();
                std::exit(stored && stored->asString() && *stored->asString() == c.stored && recogniser == (c.stored != std::string("0")) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.profile << ' ' << c.key << ' ' << c.code << " should be stored as " << c.stored;
    }
}

// The top bar's recogniser count must equal the number of gesture keys bound to a non-zero code:
// 0, 2, or all 6.
TEST_F(Activators, OnlyTheBoundGesturesGetARecogniser)
{
    const struct {
        std::vector<std::pair<std::string, std::string>> settings;
        std::size_t recognisers;
    } cases[] = {
        { {}, 0 }, // all six unbound by default
        { { { "kActivatorTap", "2" }, { "kActivatorSlideDown", "4" } }, 2 },
        { { { "kActivatorTap", "2" }, { "kActivatorLongHold", "2" }, { "kActivatorSlideRight", "2" }, { "kActivatorSlideLeft", "2" },
              { "kActivatorSlideUp", "2" }, { "kActivatorSlideDown", "2" } },
            6 },
    };
    for (const auto& c : cases) {
        freshRoot("iphone5-6.1");
        ASSERT_EXIT(
            {
                bootWith("iphone5-6.1", c.settings);
                std::exit(topBar()->gestureRecognizers().size() == c.recognisers ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.recognisers << " recognisers";
    }
}

} // namespace
