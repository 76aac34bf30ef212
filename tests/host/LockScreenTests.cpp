// The stock lock screen, driven as a person would: lock, slide, passcode, dimming, camera.
#include "host/SpringBoard.h"
#include "host/lockscreen/AwayView.h"
#include "host/lockscreen/LockBar.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Window.h"
#include "tests/host/TestDevice.h"
#include <gtest/gtest.h>

using namespace hosttest;

namespace {

struct ProfileCase {
    const char* version;
    int width, height;
};

class StockSlider : public testing::TestWithParam<ProfileCase> { };

// Runs once per ProfileCase. The device's screen width is also the full slide distance, so a slide
// to width moves the knob all the way, and a slide to width / 2 (160 on these profiles) moves it
// only halfway.
TEST_P(StockSlider, FullSlideUnlocksAndAShortOneReturns)
{
    const ProfileCase& p = GetParam();
    // Boots a phone with the profile's version and screen size. The booted result converts to
    // false on failure and carries an error text, which is printed if the assertion fails.
    TestDevice d(Phone(p.version, p.width, p.height));
    ASSERT_TRUE(d.booted) << d.booted.error;
    // The lock screen asks for its status bar style as it comes up.
    std::vector<std::string> names = d.names();
    // Only the first two trace events are compared, and in order. Any events after them are
    // allowed.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2),
        (std::vector<std::string> { "statusBarStyleChanged", "lockScreenShown" }));
    EXPECT_TRUE(d->state().locked);

    // Released halfway: no unlock, the knob goes back to rest.
    d.slideTo(float(p.width) / 2);
    // The one-second wait lets the knob's return animation run before its position is read.
    d->wait(1);
    EXPECT_EQ(d.count("unlockRequested"), 0);
    // The AwayView is reached by sending awayView to the away controller through the runtime, the
    // same way other code reaches it.
    auto* away = static_cast<host::AwayView*>(runtime::send<runtime::Object*>(d.awayController(), runtime::Sel("awayView")));
    ASSERT_NE(away, nullptr);
    auto* bar = static_cast<host::LockBar*>(away->lockBar.get());
    EXPECT_FLOAT_EQ(bar->knobX(), bar->knobMinX());

    d.slideTo(float(p.width));
    // A full slide records unlockRequested at once, asking for the unlock sound. The unlocked
    // event follows only after the lock screen has animated out, which the wait below allows for.
    ASSERT_NE(d.last("unlockRequested"), nullptr);
    EXPECT_EQ(d.last("unlockRequested")->fields["sound"], true);
    EXPECT_EQ(d.count("unlocked"), 0); // still animating out
    d->wait(1);
    EXPECT_EQ(d.count("unlocked"), 1);
    EXPECT_FALSE(d->state().locked);
    // After unlocking, no application is in front.
    EXPECT_FALSE(d->state().frontApplication);
}

// The name generator gives "Height480" and "Height568" because parameter names must be plain
// identifiers, and the dotted version strings are not.
INSTANTIATE_TEST_SUITE_P(Profiles, StockSlider,
    testing::Values(ProfileCase { "5.1.1", 320, 480 }, ProfileCase { "6.1", 320, 568 }),
    [](const auto& info) { return "Height" + std::to_string(info.param.height); });

TEST(HostLockScreen, TouchesAwayFromTheKnobDoNothing)
{
    TestDevice d;
    ASSERT_TRUE(d.booted);
    // The touch starts away from the knob, so dragging it across to the right edge must not move
    // the knob or request an unlock.
    d->touchDown(160, 300);
    d->touchMove(320, 300);
    d->touchUp(320, 300);
    d->wait(1);
    EXPECT_TRUE(d->state().locked);
    EXPECT_EQ(d.count("unlockRequested"), 0);
}

TEST(HostLockScreen, LockingAgainShowsAFreshLockScreen)
{
    TestDevice d;
    d.slideTo(320);
    d->wait(1);
    d->lock();
    EXPECT_TRUE(d->state().locked);
    // Two lockScreenShown events are expected: one from boot and one from the lock call.
    EXPECT_EQ(d.count("lockScreenShown"), 2);
    auto windows = d->windows();
    bool alertShown = false;
    // The lock screen counts as shown when some SBAlertWindow has an SBAwayView as its first
    // subview.
    for (auto* w : windows)
        alertShown |= w->className() == "SBAlertWindow" && !w->subviews().empty() && w->subviews()[0]->className() == "SBAwayView";
    EXPECT_TRUE(alertShown);
}

// Each lock screen is made afresh and goes away whole once unlocked: nothing it made survives it.
TEST(HostLockScreen, UnlockedLockScreensAreReleased)
{
    // Media controls and charging are switched on so that the plug-in controller and the charging
    // view exist and can be checked.
    TestDevice d(Phone("6.1", 320, 568), options([](auto& o) { o.mediaControls = o.charging = true; }));
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto* view = static_cast<host::AwayView*>(runtime::send<runtime::Object*>(d.awayController(), runtime::Sel("awayView")));
        ASSERT_NE(view, nullptr);
        // A test bulletin is shown first so that the bulletin controller has content of its own to
        // release.
        runtime::send(d.awayController(), runtime::Sel("showTestBulletin"));
        // These are weak references. After the unlock each one must read null, which proves that
        // the view and every part it owned were freed.
        std::vector<runtime::WeakRef<runtime::Object>> made { view, view->topBar.get(), view->dateView.get(), view->lockBar.get(),
            view->bulletinController.get(), view->pluginController.get(), view->chargingView.get() };
        d.slideTo(320);
        d->wait(1);
        ASSERT_FALSE(d->state().locked);
        for (const auto& weak : made)
            EXPECT_EQ(weak.get(), nullptr);
        // Locking again makes the next cycle's lock screen, which is new rather than reused.
        d->lock();
    }
}

// Many lock screens, through the passcode keypad, leave no objects behind.
TEST(HostLockScreen, RepeatedLockAndUnlockLeavesNoObjects)
{
    TestDevice d(Phone("6.1", 320, 568, "1234"), options([](auto& o) { o.mediaControls = true; }));
    // One cycle covers the whole lifecycle. It slides, dismisses the keypad, slides again, enters
    // the right code, locks, waits through dimming and sleep, then touches to wake, so the next
    // cycle starts awake.
    auto cycle = [&] {
        d.slideTo(320);
        d->dismissKeypad();
        d->wait(1);
        d.slideTo(320);
        d->enterPasscode("1234");
        d->wait(1);
        d->lock();
        d->wait(host::kDimInterval + host::kSleepInterval);
        d->touchDown(10, 10);
        d->touchUp(10, 10);
    };
    cycle(); // whatever is made once (applications, selectors, caches) is made now
    // The baseline is taken after the warm-up cycle, so objects made only once are not counted as
    // leaks.
    std::int64_t before = runtime::liveObjectCount();
    for (int i = 0; i < 200; ++i)
        cycle();
    EXPECT_EQ(runtime::liveObjectCount(), before);
    // The expected count is 201: the warm-up cycle plus the 200 measured ones.
    EXPECT_EQ(d.count("unlocked"), 201);
}

TEST(HostPasscode, WrongCodeStaysRightCodeUnlocks)
{
    TestDevice d(Phone("6.1", 320, 568, "1234"));
    ASSERT_TRUE(d.booted);
    // enterPasscode returns false when no keypad is up to receive the code.
    EXPECT_FALSE(d->enterPasscode("1234")); // no keypad yet
    d.slideTo(320);
    EXPECT_EQ(d.count("passcodeKeypadShown"), 1);
    EXPECT_TRUE(d->state().passcodeKeypadShown);

    // A true result means only that the keypad took the digits. Whether they matched is reported
    // by unlockAttemptFinished.
    EXPECT_TRUE(d->enterPasscode("0000"));
    d->wait(1);
    EXPECT_EQ(d.last("unlockAttemptFinished")->fields["success"], false);
    EXPECT_TRUE(d->state().locked);
    EXPECT_TRUE(d->state().passcodeKeypadShown);

    EXPECT_TRUE(d->enterPasscode("1234"));
    d->wait(1);
    EXPECT_EQ(d.last("unlockAttemptFinished")->fields["success"], true);
    EXPECT_EQ(d.count("unlocked"), 1);
    EXPECT_FALSE(d->state().locked);
    EXPECT_FALSE(d->state().passcodeKeypadShown);
}

TEST(HostPasscode, DismissedKeypadLeavesTheLockScreenUp)
{
    TestDevice d(Phone("6.1", 320, 568, "1234"));
    d.slideTo(320);
    ASSERT_TRUE(d->dismissKeypad());
    // passcodeKeypadHidden is recorded only after the keypad's slide-out animation ends.
    EXPECT_EQ(d.count("passcodeKeypadHidden"), 0); // sliding out
    d->wait(1);
    EXPECT_EQ(d.count("passcodeKeypadHidden"), 1);
    EXPECT_FALSE(d->state().passcodeKeypadShown);
    EXPECT_TRUE(d->state().locked);
    // With the keypad already gone, a second dismiss has nothing to act on and returns false.
    EXPECT_FALSE(d->dismissKeypad());
    // The slider asks for the keypad again.
    d.slideTo(320);
    EXPECT_EQ(d.count("passcodeKeypadShown"), 2);
}

TEST(HostDimTimer, DimsAfterTheIdleTimeThenSleeps)
{
    TestDevice d;
    // The wait stops 0.1 short of the dim interval, and the next 0.2 crosses it by 0.1, which pins
    // the dim to the interval itself.
    d->wait(host::kDimInterval - 0.1);
    EXPECT_EQ(d.count("screenDimmed"), 0);
    d->wait(0.2);
    EXPECT_EQ(d.count("screenDimmed"), 1);
    EXPECT_TRUE(d->state().screenDimmed);
    d->wait(host::kSleepInterval);
    EXPECT_TRUE(d->state().asleep);
    // A touch on the dark screen wakes it without reaching the lock screen.
    EXPECT_FALSE(d->touchDown(62, 568 - host::kLockBarHeight / 2));
    d->touchUp(300, 568 - host::kLockBarHeight / 2);
    EXPECT_FALSE(d->state().asleep);
    EXPECT_FALSE(d->state().screenDimmed);
    EXPECT_EQ(d.names().back(), "screenUndimmed");
    // Waking restarts the idle timer without recording a cancel.
    EXPECT_EQ(d.count("dimTimerCancelled"), 0);
    // A second dim follows one full idle interval after waking.
    d->wait(host::kDimInterval + 0.1);
    EXPECT_EQ(d.count("screenDimmed"), 2);
}

TEST(HostDimTimer, TouchesPostponeItAndCancellingStopsIt)
{
    TestDevice d;
    // The touch comes one second before the dim would fire and restarts the idle time. The second
    // wait then totals about twice the interval since boot, yet still no dim occurs.
    d->wait(host::kDimInterval - 1);
    d->touchDown(160, 300);
    d->touchUp(160, 300);
    d->wait(host::kDimInterval - 1);
    EXPECT_EQ(d.count("screenDimmed"), 0);

    tell(d.awayController(), "cancelDimTimer");
    // While the timer is cancelled, even 60 seconds of idling does not dim the screen.
    d->wait(60);
    EXPECT_EQ(d.count("screenDimmed"), 0);
    EXPECT_EQ(d.count("dimTimerCancelled"), 1);

    tell(d.awayController(), "restartDimTimer");
    EXPECT_EQ(d.count("dimTimerRestarted"), 1);
    d->wait(host::kDimInterval + 0.1);
    EXPECT_EQ(d.count("screenDimmed"), 1);
}

TEST(HostDimTimer, DraggingTheSliderHoldsItOff)
{
    TestDevice d;
    float y = 568 - host::kLockBarHeight / 2;
    // The touch holds the knob without releasing it, and 30 seconds pass with no dim.
    d->touchDown(62, y);
    d->wait(30);
    EXPECT_EQ(d.count("screenDimmed"), 0);
    d->touchUp(62, y);
    // Releasing the knob restarts the dim timer, and that restart is the last trace event.
    EXPECT_EQ(d.names().back(), "dimTimerRestarted");
}

TEST(HostCamera, OpensOverTheLockScreenAndCloses)
{
    TestDevice d;
    runtime::Object* away = d.awayController();
    // closeCamera returns false while no camera is showing.
    EXPECT_FALSE(d->closeCamera());
    // The calls follow the camera gesture's order: prewarm, set up the slide-up, move the away
    // view up by 600 points, then activate.
    tell(away, "_prewarmCamera");
    tell(away, "_setupCameraSlideUpAnimation");
    runtime::send(away, runtime::Sel("_translateSlidingViewByY:"), std::int32_t(-600));
    tell(away, "activateCamera");
    EXPECT_EQ(d.count("cameraActivated"), 1);
    EXPECT_TRUE(d->state().cameraShowing);
    // While the camera shows, the screen stays on even through 30 idle seconds.
    d->wait(30); // the camera keeps the screen on
    EXPECT_EQ(d.count("screenDimmed"), 0);

    auto* view = static_cast<host::AwayView*>(runtime::send<runtime::Object*>(away, runtime::Sel("awayView")));
    EXPECT_FLOAT_EQ(view->frame().origin.y, -600);
    EXPECT_TRUE(d->closeCamera());
    EXPECT_EQ(d.count("cameraClosed"), 1);
    d->wait(1);
    // Closing the camera animates the view back from -600 to 0. The screen stays locked
    // throughout.
    EXPECT_FLOAT_EQ(view->frame().origin.y, 0);
    EXPECT_TRUE(d->state().locked);
    EXPECT_FALSE(d->state().cameraShowing);
}

TEST(HostLockScreen, MediaControlsAndBulletins)
{
    TestDevice d({}, options([](auto& o) { o.mediaControls = true; }));
    runtime::Object* away = d.awayController();
    EXPECT_TRUE(runtime::send<bool>(away, runtime::Sel("isShowingMediaControls")));
    // The controller must not answer isAndroidLockEnabled at all.
    EXPECT_FALSE(runtime::respondsToSelector(away, runtime::Sel("isAndroidLockEnabled")));
    auto* view = static_cast<host::AwayView*>(runtime::send<runtime::Object*>(away, runtime::Sel("awayView")));
    // With media controls on, the top bar takes its taller height.
    EXPECT_FLOAT_EQ(view->topBar->frame().size.height, host::kTopBarHeightWithControls);

    auto* list = static_cast<uikit::View*>(runtime::send<runtime::Object*>(view->bulletinController, runtime::Sel("view")));
    ASSERT_NE(list, nullptr);
    // The bulletin list stays hidden until a bulletin arrives. Two bulletins are shown to check
    // that it becomes visible.
    EXPECT_TRUE(list->isHidden());
    tell(away, "showTestBulletin");
    tell(away, "showTestBulletin");
    EXPECT_FALSE(list->isHidden());
}

} // namespace
