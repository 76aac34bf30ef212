/*
 * Runs the lock screen as "SBAwayController". activate builds a fresh "SBAwayView", shows it in an
 * alert window and turns the status bar opaque black. An unlock request either raises the passcode
 * keypad or fades the view out, and the end of the fade clears the lock state and brings the
 * chosen application forward. A dim timer dims the screen after kDimInterval and sleeps it
 * kSleepInterval later; user activity restarts it unless it was cancelled. The flags active,
 * animatingOut and cameraShowing gate most entry points.
 */
#include "host/lockscreen/AwayController.h"
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/lockscreen/Bulletins.h"
#include "host/lockscreen/Camera.h"
#include "host/lockscreen/LockBar.h"
#include "host/statusbar/StatusBar.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"

namespace host {

using runtime::Object;
using runtime::Sel;

namespace {

runtime::Ref<AwayController>& sharedSlot()
{
    // The Ref itself is never freed, so the controller it holds is not released when the process
    // exits.
    static auto* controller = new runtime::Ref<AwayController>; // lives as long as the process
    return *controller;
}

AwayController* me(Object* self) { return static_cast<AwayController*>(self); }

Object* sharedAwayController(Object*, Sel) { return AwayController::shared(); }
Object* display(Object* self, Sel) { return me(self)->awayView.get(); }

void setLocked(Object* self, Sel, bool locked) { me(self)->locked = locked; }
void setDeviceLocked(Object* self, Sel, bool locked) { me(self)->deviceLocked = locked; }
bool isLocked(Object* self, Sel) { return me(self)->locked; }
bool isDeviceLocked(Object* self, Sel) { return me(self)->deviceLocked; }

// A second activate while active does nothing. Each activation resets the flags and replaces the
// away view with a new one the size of the main screen. The alert window is made once and reused.
void activate(Object* self, Sel)
{
    AwayController* c = me(self);
    if (c->active)
        return;
    c->active = true;
    c->animatingOut = false;
    c->dimTimerCancelled = false;
    c->cameraShowing = false;
    auto view = uikit::View::make("SBAwayView", uikit::Screen::main()->bounds());
    c->awayView = runtime::Ref<AwayView>(static_cast<AwayView*>(view.get()));
    if (!c->window)
        c->window = AlertWindow::make();
    static const Sel displayAlert("displayAlert:"), canBecome("canBecomeFirstResponder"), inCall("updateInCallInfo"),
        requestStyle("requestStyle:animationParameters:");
    runtime::send(c->window, displayAlert, self);
    c->firstResponder = runtime::send<bool>(c->awayView, canBecome);
    runtime::send(c->awayView, inCall);
    // The lock screen's status bar is opaque black, above the top bar.
    runtime::send(springBoard().statusBar, requestStyle, kStatusBarStyleBlackOpaque, static_cast<Object*>(nullptr));
    Trace::shared().record("lockScreenShown");
    c->startDimTimer();
}

void unlockWithSound(Object* self, Sel, bool sound)
{
    AwayController* c = me(self);
    // Recorded before the guard, so ignored requests still appear in the trace.
    Trace::shared().record("unlockRequested", { { "sound", sound } });
    if (!c->active || c->animatingOut || c->cameraShowing)
        return;
    // With the device locked and a passcode in the profile, only the keypad is raised, and only if
    // not already shown. The fade then waits for a successful _finishedUnlockAttemptWithStatus:.
    if (c->deviceLocked && springBoard().profile.passcode) {
        static const Sel showLock("setShowingDeviceLock:animated:");
        if (!c->keypadShown())
            runtime::send(c->awayView, showLock, true, true);
        return;
    }
    c->animateOut();
}

void finishedUnlockAttempt(Object* self, Sel, bool success)
{
    AwayController* c = me(self);
    Trace::shared().record("unlockAttemptFinished", { { "success", success } });
    // A failed attempt changes nothing here; animateOut itself ignores a repeat while already
    // fading.
    if (success && c->active)
        c->animateOut();
}

void didAnimateLockKeypadOut(Object* self, Sel)
{
    Trace::shared().record("passcodeKeypadHidden");
    AwayController* c = me(self);
    // The abandoned unlock leaves the slider at rest again.
    static const Sel lockBar("lockBar");
    static runtime::Class* barClass = runtime::lookUpClass("SBAwayLockBar");
    // The view's "lockBar" may answer something other than the stock bar, so the class is checked
    // before the cast.
    if (Object* bar = runtime::send<Object*>(c->awayView, lockBar); runtime::isKindOfClass(bar, barClass))
        static_cast<LockBar*>(bar)->returnKnob();
    if (!c->dimTimerCancelled)
        c->startDimTimer();
}

void awayViewFinishedAnimatingOut(Object* self, Sel, Object*)
{
    // The guard on active makes a completion that arrives after teardown a no-op. The application
    // is brought forward last, after the view is dropped, the timers stopped, the screen undimmed
    // and the default status bar style requested.
    runtime::Ref<AwayController> c(me(self));
    if (!c->active)
        return;
    static const Sel deactivateAlert("deactivateAlert:"), requestStyle("requestStyle:animationParameters:");
    runtime::send(c->window, deactivateAlert, self);
    c->active = c->animatingOut = false;
    c->locked = c->deviceLocked = false;
    c->awayView = nullptr;
    c->stopDimTimer();
    springBoard().screenDimmed = false;
    runtime::send(springBoard().statusBar, requestStyle, kStatusBarStyleDefault, static_cast<Object*>(nullptr));
    Trace::shared().record("unlocked");
    bringChosenApplicationToFront();
}

void cancelDimTimer(Object* self, Sel)
{
    me(self)->stopDimTimer();
    // The mark keeps noteUserActivity and didAnimateLockKeypadOut from restarting the timer; only
    // restartDimTimer clears it.
    me(self)->dimTimerCancelled = true;
    Trace::shared().record("dimTimerCancelled");
}

void restartDimTimer(Object* self, Sel)
{
    me(self)->dimTimerCancelled = false;
    Trace::shared().record("dimTimerRestarted");
    me(self)->startDimTimer();
}

bool isShowingMediaControls(Object*, Sel) { return springBoard().mediaControls; }
// Installed only when registerClass is given androidLock true.
bool isAndroidLockEnabled(Object*, Sel) { return true; }
bool shouldShowLockStatusBarTime(Object*, Sel) { return false; } // the date header shows it
void showTestBulletin(Object* self, Sel)
{
    // Does nothing when no away view exists, as before the first activate or after an unlock.
    if (me(self)->awayView)
        addTestBulletin(me(self)->awayView->bulletinController);
}

} // namespace

void AwayController::registerClass(bool androidLock)
{
    runtime::ClassBuilder builder("SBAwayController", "NSObject");
    builder.instancesOf<AwayController>()
        .classMethod("sharedAwayController", &sharedAwayController)
        .method("display", &display)
        .method("awayView", &display)
        .method("setLocked:", &setLocked)
        .method("setDeviceLocked:", &setDeviceLocked)
        .method("isLocked", &isLocked)
        .method("isDeviceLocked", &isDeviceLocked)
        .method("activate", &activate)
        .method("unlockWithSound:", &unlockWithSound)
        .method("_finishedUnlockAttemptWithStatus:", &finishedUnlockAttempt)
        .method("didAnimateLockKeypadOut", &didAnimateLockKeypadOut)
        .method("_awayViewFinishedAnimatingOut:", &awayViewFinishedAnimatingOut)
        .method("cancelDimTimer", &cancelDimTimer)
        .method("restartDimTimer", &restartDimTimer)
        .method("isShowingMediaControls", &isShowingMediaControls)
        .method("shouldShowLockStatusBarTime", &shouldShowLockStatusBarTime)
        .method("showTestBulletin", &showTestBulletin);
    // Camera methods must join the same builder before registerClass, since methods are added to
    // the builder ahead of registration.
    registerCameraMethods(builder);
    if (androidLock)
        builder.method("isAndroidLockEnabled", &isAndroidLockEnabled);
    builder.registerClass();
}

AwayController* AwayController::shared()
{
    auto& slot = sharedSlot();
    // Returns null while "SBAwayController" is unregistered without storing anything, so a call
    // after registration still makes the controller.
    if (!slot) {
        runtime::Class* cls = runtime::lookUpClass("SBAwayController");
        if (!cls)
            return nullptr;
        runtime::Ref<Object> made = runtime::alloc(cls);
        slot = runtime::Ref<AwayController>(static_cast<AwayController*>(made.get()));
    }
    return slot.get();
}

void AwayController::startDimTimer()
{
    // Both timers are stopped first, so at most one dim chain is pending. Nothing is scheduled
    // while inactive, fading out or showing the camera. Sleep therefore comes kDimInterval +
    // kSleepInterval after the last start unless something restarts or stops the timers.
    stopDimTimer();
    if (!active || animatingOut || cameraShowing)
        return;
    m_dimTimer = uikit::RunLoop::main().scheduleTimer(kDimInterval, false, [](uikit::Timer*) {
        springBoard().screenDimmed = true;
        Trace::shared().record("screenDimmed");
        // The callback reaches the controller through shared() rather than a capture.
        AwayController* c = AwayController::shared();
        c->m_sleepTimer = uikit::RunLoop::main().scheduleTimer(kSleepInterval, false, [](uikit::Timer*) {
            springBoard().asleep = true;
            Trace::shared().record("screenSlept");
            // The dark screen takes no touches: a finger still down is cancelled, or its lift,
            // which reaches nothing, would leave the view under it following a finger long gone.
            uikit::Application::shared().cancelTouch();
        });
    });
}

void AwayController::stopDimTimer()
{
    if (m_dimTimer)
        m_dimTimer->invalidate();
    if (m_sleepTimer)
        m_sleepTimer->invalidate();
    // Cleared after invalidation so later stops skip the stale timers.
    m_dimTimer = nullptr;
    m_sleepTimer = nullptr;
}

void AwayController::noteUserActivity()
{
    // The screen undims even while the timer is cancelled; only the restart depends on the mark.
    if (springBoard().screenDimmed) {
        springBoard().screenDimmed = false;
        Trace::shared().record("screenUndimmed");
    }
    if (!dimTimerCancelled)
        startDimTimer();
}

void AwayController::animateOut()
{
    // Timers stop first so the screen cannot dim mid-fade. The local Ref, copied into the
    // completion, keeps the faded view alive until _awayViewFinishedAnimatingOut: runs. That
    // message goes through the runtime, so a replacement of that method is the one that runs.
    if (!awayView || animatingOut)
        return;
    animatingOut = true;
    stopDimTimer();
    runtime::Ref<AwayView> view = awayView;
    static const Sel setAlpha("setAlpha:");
    uikit::View::animate(kAnimateOutDuration, [&] {
        view->setAlpha(0);
        runtime::send(view->topBar, setAlpha, quartz::Float(0));
    }, [view](bool) {
        static const Sel finished("_awayViewFinishedAnimatingOut:");
        runtime::send(AwayController::shared(), finished, view);
    });
}

} // namespace host
