// The quick actions on a booted phone, sent to the stock lock view as a gesture would send them:
// the brightness panel's make-up and life, the torch in auto mode, and hosts without the hardware
// classes. Each case boots its own device in a child process.
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/SharedApplication.h"
#include "platform/uikit/Slider.h"
#include "tests/lockview/DeviceFixture.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;
using uikit::Rect;

namespace {

// Runs each case in a child with its own booted device, and finds the brightness panel among the
// stock lock view's subviews.
struct Toggles : DeviceFixture {
    // Boots `profile` and runs `body` in a child; the child fails with the message `body` returns.
    void inChild(const char* profile, const std::function<std::string()>& body, std::vector<std::string> omit = {},
        const std::vector<std::pair<std::string, std::string>>& settings = {}, bool musicControls = false)
    {
        // Files and settings are written in the parent before the child boots.
        freshRoot(profile);
        for (const auto& [key, value] : settings)
            setSetting(key, value);
        // The options are set before boot so the device is built without the omitted classes or
        // with the music controls. An empty string from body means success; any other string is
        // printed and the child exits with 1. The empty matcher accepts any output, so only the
        // exit code decides.
        ASSERT_EXIT(
            {
                options.omitClasses = omit;
                options.mediaControls = musicControls;
                boot();
                device->wait(1);
                const std::string error = body();
                if (!error.empty())
                    std::fprintf(stderr, "%s\n", error.c_str());
                std::exit(error.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << profile;
    }

    // Sends the action to the stock lock view with no argument, as a gesture would.
    void send(const char* action) { runtime::send(stockLockView(), Sel(action)); }

    // The brightness panel: the stock lock view's subview that holds a slider.
    uikit::View* panel() const
    {
        auto* stock = static_cast<uikit::View*>(stockLockView());
        for (const auto& sub : stock->subviews())
            if (!sub->subviews().empty() && dynamic_cast<uikit::Slider*>(sub->subviews().front().get()))
                return sub.get();
        return nullptr;
    }
    // Counts with the same test as panel(), so a duplicate panel shows up as 2.
    std::size_t panels() const
    {
        auto* stock = static_cast<uikit::View*>(stockLockView());
        return std::count_if(stock->subviews().begin(), stock->subviews().end(), [](const auto& sub) {
            return !sub->subviews().empty() && dynamic_cast<uikit::Slider*>(sub->subviews().front().get());
        });
    }
    // True while the lock view still answers a brightness view.
    bool heldByLockView() const { return runtime::send<Object*>(lockView(), Sel("brightnessView")) != nullptr; }
    // Counts exact matches only.
    std::size_t count(const std::vector<std::string>& events, const std::string& name) const
    {
        return std::count(events.begin(), events.end(), name);
    }
};

// Formats a rect as "(x, y, w, h)" with %g, for example "(0, 518, 320, 50)". Frames are compared
// as this text, which also makes the failure message readable.
std::string frameText(Rect r)
{
    char s[96];
    std::snprintf(s, sizeof s, "(%g, %g, %g, %g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return s;
}

// Per profile: H is the screen height and value is the slider value the panel should start with.
TEST_F(Toggles, ThePanelSlidesUpWithTheSliderAtTheCurrentLight)
{
    // The screen and the application's cached backlight level disagree on purpose: 6.0 reads the
    // screen, below 6.0 the cached level.
    const struct {
        const char* profile;
        float H, value;
    } cases[] = { { "iphone4s-5.1.1", 480, 0.25f }, { "iphone5-6.1", 568, 0.75f } };
    for (const auto& c : cases)
        inChild(c.profile, [&]() -> std::string {
            // Sets the two light sources to different values, so the slider's value shows which
            // one was read.
            uikit::Screen::main()->setBrightness(0.75f);
            uikit::SharedApplication::shared()->currentBacklightLevel = 0.25f;
            const std::size_t mark = eventCount();
            send("activatorBrightness");
            uikit::View* p = panel();
            if (!p)
                return "no panel";
            // The model frame holds the resting place at once: y = H - 50, for example 568 - 50 =
            // 518.
            if (frameText(p->frame()) != frameText(quartz::makeRect(0, c.H - 50, 320, 50)))
                return "model frame " + frameText(p->frame());
            // The on-screen frame starts just below the screen at y = H.
            if (frameText(p->presentedFrame()) != frameText(quartz::makeRect(0, c.H, 320, 50)))
                return "starts at " + frameText(p->presentedFrame());
            device->wait(0.15);
            // At 0.15 s it must be strictly between the two.
            if (!(p->presentedFrame().origin.y < c.H && p->presentedFrame().origin.y > c.H - 50))
                return "not sliding: " + frameText(p->presentedFrame());
            device->wait(0.2);
            // By 0.35 s in all it has come to rest.
            if (frameText(p->presentedFrame()) != frameText(quartz::makeRect(0, c.H - 50, 320, 50)))
                return "ends at " + frameText(p->presentedFrame());
            uikit::Color* bg = p->backgroundColor();
            // Black at alpha 0.6, within 1e-6.
            if (!bg || bg->red != 0 || bg->green != 0 || bg->blue != 0 || std::fabs(bg->alpha - 0.6f) > 1e-6)
                return "background";
            auto* slider = static_cast<uikit::Slider*>(p->subviews().front().get());
            // The slider is the only child, at (10, 15, 300, 20).
            if (p->subviews().size() != 1 || frameText(slider->frame()) != "(10, 15, 300, 20)")
                return "slider frame " + frameText(slider->frame());
            // 0.25 and 0.75 are exact in binary, so the value is compared exactly.
            if (slider->minimumValue() != 0 || slider->maximumValue() != 1 || !slider->isContinuous() || slider->value() != c.value)
                return "slider range or value " + std::to_string(slider->value());
            if (!heldByLockView())
                return "not the lock view's";
            // A second activation while the panel shows adds nothing.
            send("activatorBrightness");
            if (panels() != 1)
                return "a second panel";
            const auto events = eventsSince(mark);
            // Both activations together cancel the dim timer exactly once.
            if (count(events, "dimTimerCancelled") != 1)
                return "the dim timer was cancelled " + std::to_string(count(events, "dimTimerCancelled")) + " times";
            return "";
        });
}

// Dismissing must slide the panel out before removing it, bear a repeated dismiss, restart
// dimming, and leave room for a new panel.
TEST_F(Toggles, DismissingSlidesThePanelOutThenRemovesIt)
{
    inChild("iphone5-6.1", [&]() -> std::string {
        send("activatorBrightness");
        device->wait(0.5);
        uikit::View* p = panel();
        // `kept` holds the panel through a runtime::Ref; the checks after removal go through it.
        runtime::Ref<uikit::View> kept(p);
        const std::size_t mark = eventCount();
        send("destroyBrightnessView");
        // A second touch while it slides out neither doubles anything nor loses the panel early.
        device->wait(0.1);
        // The second dismiss comes 0.1 s into the slide-out.
        send("destroyBrightnessView");
        if (!heldByLockView() || p->superview() == nullptr)
            return "gone before the slide ended";
        device->wait(0.5);
        // Half a second later there must be no panel, no superview, no children and no reference
        // from the lock view.
        if (panels() != 0 || kept->superview() || !kept->subviews().empty() || heldByLockView())
            return "still there";
        if (count(eventsSince(mark), "dimTimerRestarted") < 1)
            return "the dim timer is still stopped";
        // The next gesture makes a panel again.
        send("activatorBrightness");
        if (panels() != 1)
            return "no new panel";
        // With no panel at all the track still shows and dimming restarts.
        send("destroyBrightnessView");
        // Lets the second panel go fully, so the next dismiss finds none.
        device->wait(0.5);
        const std::size_t before = eventCount();
        send("destroyBrightnessView");
        if (count(eventsSince(before), "dimTimerRestarted") != 1)
            return "no restart without a panel";
        // 400 is the kTrack tag checked in the lock view test.
        auto track = viewsWithTag(400);
        if (track.empty() || track.front()->isHidden())
            return "track hidden";
        return "";
    });
}

// Unlocks with the panel at rest and again while it slides out. Nothing of it may outlast the lock
// view, and the next lock screen dims and makes panels again.
TEST_F(Toggles, AnUnlockWithThePanelUpLeavesNothingBehind)
{
    for (const bool slidingOut : { false, true })
        inChild("iphone4s-5.1.1", [&]() -> std::string {
            send("activatorBrightness");
            device->wait(0.5);
            // The panel and the slider are held through refs, so they can still be probed after
            // the unlock.
            runtime::Ref<uikit::View> p(panel());
            runtime::Ref<uikit::Slider> slider(static_cast<uikit::Slider*>(p->subviews().front().get()));
            if (slidingOut)
                send("destroyBrightnessView");
            // The selectors are built once and reused on each run.
            static const Sel awayController("sharedAwayController"), unlock("unlockWithSound:");
            runtime::send(runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), awayController), unlock, false);
            device->wait(1);
            if (device->state().locked)
                return "still locked";
            if (p->superview())
                return "the panel outlived its lock view";
            // The slider's target went with the stock lock view: a late drag of the kept slider
            // reaches nobody.
            const float light = uikit::Screen::main()->brightness();
            const Rect thumb = slider->thumbRect();
            const quartz::Point centre { thumb.origin.x + thumb.size.width / 2, thumb.origin.y + thumb.size.height / 2 };
            slider->beginTouch(centre);
            slider->endTouch({ 0, centre.y }, false);
            if (slider->value() != 0)
                return "the kept slider did not move";
            if (uikit::Screen::main()->brightness() != light)
                return "a dead panel changed the light";
            device->lock();
            device->wait(1);
            if (panels() != 0 || heldByLockView())
                return "a panel on the new lock screen";
            const std::size_t mark = eventCount();
            // The new lock screen must dim exactly once within 12 s.
            device->wait(12);
            if (count(eventsSince(mark), "screenDimmed") != 1)
                return "the new lock screen never dims";
            send("activatorBrightness");
            return panels() == 1 ? "" : "no panel after the relock";
        });
}

// Puts the back camera with a flash into mode 2, which the test treats as auto, then toggles
// twice: the first toggle must give 0 and the second 1.
TEST_F(Toggles, TheTorchTurnsOffFromAutoAndOnFromOff)
{
    inChild("iphone5-6.1", [&]() -> std::string {
        static const Sel devices("devicesWithMediaType:"), lock("lockForConfiguration:"), unlock("unlockForConfiguration"),
            setMode("setTorchMode:"), mode("torchMode"), hasFlash("hasFlash");
        // Asks AVCaptureDevice for its cameras of the given media type.
        auto cameras = runtime::send<std::vector<runtime::Ref<Object>>>(runtime::lookUpClass("AVCaptureDevice"), devices, std::string("vide"));
        Object* back = nullptr;
        // The last camera found with a flash is the one tested.
        for (auto& c : cameras)
            if (runtime::send<bool>(c.get(), hasFlash))
                back = c.get();
        if (!back)
            return "no camera with a flash";
        // Locks the camera for configuration, passing no error object.
        runtime::send<bool>(back, lock, static_cast<Object*>(nullptr));
        runtime::send(back, setMode, std::int32_t(2));
        runtime::send(back, unlock);
        if (runtime::send<std::int32_t>(back, mode) != 2)
            return "could not set auto";
        send("activatorTorchToggle");
        if (runtime::send<std::int32_t>(back, mode) != 0)
            return "auto did not turn off";
        send("activatorTorchToggle");
        if (runtime::send<std::int32_t>(back, mode) != 1)
            return "off did not turn on";
        // The camera is left unlocked: someone else can configure it.
        if (!runtime::send<bool>(back, lock, static_cast<Object*>(nullptr)))
            return "left locked";
        runtime::send(back, unlock);
        return "";
    });
}

// A tap bound to the torch, on phones with one camera with a flash and with two: every flash comes
// on together and goes off together. A flash already lit (auto counts) puts them all out first.
TEST_F(Toggles, OneTapSwitchesEveryFlashTogether)
{
    using Torches = std::vector<std::pair<std::string, std::int32_t>>;
    // `frontFlash` gives the front camera a flash, and `backMode` is set on the back camera before
    // the first tap. The expected pairs are listed sorted by name.
    struct Case {
        const char* what;
        const char* profile;
        bool frontFlash;
        std::int32_t backMode; // before the first tap
        Torches afterFirst, afterSecond;
    } cases[] = {
        { "one flash", "iphone5-6.1", false, 0, { { "back", 1 } }, { { "back", 0 } } },
        { "one flash below six", "iphone4s-5.1.1", false, 0, { { "back", 1 } }, { { "back", 0 } } },
        { "two flashes", "iphone5-6.1", true, 0, { { "back", 1 }, { "front", 1 } }, { { "back", 0 }, { "front", 0 } } },
        { "two flashes below six", "iphone4s-5.1.1", true, 0, { { "back", 1 }, { "front", 1 } }, { { "back", 0 }, { "front", 0 } } },
        { "two flashes, one in auto", "iphone5-6.1", true, 2, { { "back", 0 }, { "front", 0 } }, { { "back", 1 }, { "front", 1 } } },
    };
    for (const Case& c : cases) {
        freshRoot(c.profile);
        // Rewrites the profile's cameras, so the booted device has a back camera with a flash and
        // a front one with or without a flash.
        const std::string profilePath = root + "/var/ombrel/Device.plist";
        std::optional<foundation::Value> profile = foundation::readPropertyList(profilePath);
        ASSERT_TRUE(profile);
        auto camera = [](const char* position, bool flash) {
            return foundation::Value::dictionary({ { "Position", foundation::Value::string(position) }, { "HasFlash", foundation::Value::boolean(flash) } });
        };
        profile->set("Cameras", foundation::Value::array({ camera("back", true), camera("front", c.frontFlash) }));
        ASSERT_TRUE(foundation::writePropertyList(profilePath, *profile));
        setSetting("kActivatorTap", "2");
        setSetting("kActivatorDoubleTap", "no");
        setSetting("kWidgets", R"({"enabled": ["wifi", "torch"]})");
        // Boots in a child (one device per process): taps twice and exits with what the flashes did.
        auto tapTwice = [&] {
            boot();
            device->wait(1);
            static const Sel devices("devicesWithMediaType:"), lock("lockForConfiguration:"), unlock("unlockForConfiguration"),
                setMode("setTorchMode:"), position("position");
            for (auto& cam : runtime::send<std::vector<runtime::Ref<Object>>>(runtime::lookUpClass("AVCaptureDevice"), devices, std::string("vide")))
                if (runtime::send<std::int32_t>(cam.get(), position) == 1) { // the back camera
                    runtime::send<bool>(cam.get(), lock, static_cast<Object*>(nullptr));
                    runtime::send(cam.get(), setMode, c.backMode);
                    runtime::send(cam.get(), unlock);
                }
            // Taps at (160, 60) and returns the device's torch states, sorted so "back" comes
            // before "front" whatever order the device reports.
            auto tapHeader = [&] {
                device->touchDown(160, 60);
                device->wait(0.05);
                device->touchUp(160, 60);
                device->wait(1);
                Torches t = device->state().torches;
                std::sort(t.begin(), t.end());
                return t;
            };
            const Torches first = tapHeader();
            const Torches second = tapHeader();
            // On a mismatch it prints both results for the log before exiting.
            if (first != c.afterFirst || second != c.afterSecond)
                std::fprintf(stderr, "after the taps %s then %s\n", ::testing::PrintToString(first).c_str(),
                    ::testing::PrintToString(second).c_str());
            std::exit(first == c.afterFirst && second == c.afterSecond && device->state().locked ? 0 : 1);
        };
        ASSERT_EXIT(tapTwice(), ::testing::ExitedWithCode(0), "") << c.what;
    }
}

// Boots both profiles without the hardware classes. Each action must then post no switching event
// and leave the light as it was.
TEST_F(Toggles, WithoutTheHardwareClassesEveryActionPassesSilently)
{
    const std::vector<std::string> omit = { "SBBrightnessController", "BBSettingsGateway", "SBStatusBarDataManager",
        "SBTelephonyManager", "SBWiFiManager", "BluetoothManager", "AVCaptureDevice" };
    for (const char* profile : { "iphone4s-5.1.1", "iphone5-6.1" })
        inChild(
            profile,
            [&]() -> std::string {
                const float light = uikit::Screen::main()->brightness();
                const std::size_t mark = eventCount();
                for (const char* action : { "activatorTorchToggle", "activatorDoNotDisturb", "activatorAirplaneMode", "activatorWifi",
                         "activatorBluetooth" })
                    send(action);
                for (const std::string& e : eventsSince(mark))
                    if (e == "radioChanged" || e == "doNotDisturbRequested" || e == "statusBarItemChanged" || e == "torchChanged")
                        return "something switched: " + e;
                // A value change from nothing is no request for darkness.
                runtime::send(stockLockView(), Sel("brightnessChanged:"), static_cast<Object*>(nullptr));
                if (uikit::Screen::main()->brightness() != light)
                    return "the light changed";
                return "";
            },
            omit);
}

// The music controls silence every gesture: a tap and a swipe bound to Wi-Fi switch nothing.
TEST_F(Toggles, TheMusicControlsSilenceTheGestures)
{
    // The last argument turns the music controls on. The settings bind a tap and a right slide,
    // and the enabled widgets are torch and Wi-Fi.
    inChild(
        "iphone5-6.1",
        [&]() -> std::string {
            const std::size_t mark = eventCount();
            device->touchDown(160, 60);
            device->wait(0.05);
            device->touchUp(160, 60);
            device->wait(1);
            // Swipes from x 40 to x 280 in eight steps of 30 points, one step per 1/60 s.
            device->touchDown(40, 60);
            for (int i = 1; i <= 8; ++i) {
                device->wait(1.0 / 60);
                device->touchMove(40 + 30 * i, 60);
            }
            device->touchUp(280, 60);
            device->wait(1);
            // Any radio change means a gesture ran.
            for (const std::string& e : eventsSince(mark))
                if (e == "radioChanged")
                    return "a gesture ran under the music controls";
            return "";
        },
        {}, { { "kActivatorTap", "2" }, { "kActivatorDoubleTap", "no" }, { "kActivatorSlideRight", "2" }, { "kWidgets", R"({"enabled": ["torch", "wifi"]})" } },
        true);
}

} // namespace
