// The lock controller hooks: the lock view is made when the host displays its lock-screen alert and
// destroyed when it takes it down; the lock-screen flag follows locking; abandoned unlocks make the
// lock view interactive again; a launch chosen on the lock screen reaches the application.
#include "springboard/LockControllerHooks.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/LockedActionGate.h"
#include "lockview/OmbrelView.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "core/HookPoints.h"

namespace ombrel {

using namespace hooks;

namespace {

// Reads the settings afresh on every call, so a change takes effect at the next hook.
bool enabled() { return settingBool(loadSettings(), "enabled"); }

// The static cls is handed to services::hostClass on each call and persists between calls.
bool isAwayController(Object* alert)
{
    static runtime::Class* cls = nullptr;
    return runtime::isKindOfClass(alert, services::hostClass("SBAwayController", cls));
}

// A lock view is made only while enabled, only when none exists yet, and only for the away
// controller's alert. It takes the window's frame and is added as a subview before the host's own
// display runs.
void displayAlert(Object* self, Sel cmd, Object* alert)
{
    ProcessState& state = processState();
    if (enabled() && !state.lockView && isAwayController(alert)) {
        state.lockView = OmbrelView::make(runtime::send<Rect>(self, viewMessages().frame), self);
        runtime::send(self, viewMessages().addSubview, state.lockView);
    }
    SBAlertWindow_displayAlert.callPrevious(self, cmd, alert);
}

// The Ref is moved out first so processState().lockView is already empty while the view is removed
// and torn down. There is no enabled check, so a view made earlier still goes after the system is
// turned off.
void deactivateAlert(Object* self, Sel cmd, Object* alert)
{
    ProcessState& state = processState();
    if (state.lockView && isAwayController(alert)) {
        runtime::Ref<uikit::View> view = std::move(state.lockView);
        view->removeFromSuperview();
        view = nullptr; // its teardown runs here
    }
    SBAlertWindow_deactivateAlert.callPrevious(self, cmd, alert);
}

// Returns null while no lock view exists.
Object* ombrelView(Object*, Sel) { return processState().lockView.get(); }

// Only locking sets the flag. An unlocked call leaves it alone, and it is cleared when the away
// view finishes animating out.
void setLocked(Object* self, Sel cmd, bool locked)
{
    if (locked)
        processState().lockScreen = true;
    SBAwayController_setLocked.callPrevious(self, cmd, locked);
}

void setDeviceLocked(Object* self, Sel cmd, bool locked)
{
    if (locked)
        processState().lockScreen = true;
    SBAwayController_setDeviceLocked.callPrevious(self, cmd, locked);
}

// A launch or action chosen during an earlier lock screen is forgotten before the host activates a
// new one.
void activate(Object* self, Sel cmd)
{
    processState().pendingApplication = nullptr;
    dropHeldAction();
    processState().lockScreen = true;
    SBAwayController_activate.callPrevious(self, cmd);
}

void awayViewFinishedAnimatingOut(Object* self, Sel cmd, Object* argument)
{
    processState().lockScreen = false;
    SBAwayController_awayViewFinishedAnimatingOut.callPrevious(self, cmd, argument);
}

// The host's own handling runs first. A held action and the track hiding both happen only when
// status is true.
void finishedUnlockAttemptWithStatus(Object* self, Sel cmd, bool status)
{
    SBAwayController_finishedUnlockAttemptWithStatus.callPrevious(self, cmd, status);
    // An action asked first runs once the host has taken the right passcode, while its lock
    // screen is still there (it animates out).
    if (status)
        runHeldAction();
    OmbrelView* view = currentLockView();
    if (view && status && view->trackSlider)
        view->trackSlider->setHidden(true);
}

// Backing out of the keypad drops any held action and makes the track shown and ready again before
// the host continues.
void didAnimateLockKeypadOut(Object* self, Sel cmd)
{
    dropHeldAction();
    if (OmbrelView* view = currentLockView()) {
        runtime::send(view, lockViewSelectors().setShouldShowTrack, true);
        runtime::send(view, lockViewSelectors().prepareForRelock);
    }
    SBAwayController_didAnimateLockKeypadOut.callPrevious(self, cmd);
}

// The camera closed: an unlock that was started is abandoned.
void relock()
{
    if (OmbrelView* view = currentLockView())
        runtime::send(view, lockViewSelectors().prepareForRelock);
}

void removeCameraPreviewViews(Object* self, Sel cmd)
{
    relock();
    SBAwayController_removeCameraPreviewViews.callPrevious(self, cmd);
}

void tearDownCameraPreview(Object* self, Sel cmd)
{
    relock();
    SBAwayController_tearDownCameraPreview.callPrevious(self, cmd);
}

bool shouldShowLockStatusBarTime(Object* self, Sel cmd)
{
    foundation::Value settings = loadSettings();
    // The status bar shows the time in place of a hidden date header.
    if (settingBool(settings, "enabled") && settingBool(settings, "kDateHeaderDisabled"))
        return true;
    return SBAwayController_shouldShowLockStatusBarTime.callPrevious(self, cmd);
}

bool ombrelIsEnabled(Object*, Sel) { return enabled(); }

// A count of zero or less shows nothing.
void testNotifs(Object*, Sel, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        services::showTestBulletin();
}

// Only a stack that was actually made is recorded, and dealloc clears the record before the host
// frees it.
Object* displayStackInit(Object* self, Sel cmd)
{
    Object* stack = SBDisplayStack_init.callPrevious(self, cmd);
    if (stack)
        processState().displayStack = stack;
    return stack;
}

void displayStackDealloc(Object* self, Sel cmd)
{
    processState().displayStack = nullptr;
    SBDisplayStack_dealloc.callPrevious(self, cmd);
}

// The host is always asked first. While an application chosen on the lock screen is pending, its
// bundle identifier is returned instead. activate and receiveApplicationDidActivate both clear it.
std::string topApplication(Object* self, Sel cmd)
{
    std::string answer = BKSWorkspace_topApplication.callPrevious(self, cmd);
    if (Object* pending = processState().pendingApplication.get())
        return services::bundleIdentifier(pending);
    return answer;
}

void receiveApplicationDidActivate(Object* self, Sel cmd, Object* argument)
{
    processState().pendingApplication = nullptr;
    BKSWorkspace_receiveApplicationDidActivate.callPrevious(self, cmd, argument);
}

} // namespace

// The replaced and added alert-window methods, which HookTable installs first.
std::vector<HookEntry> alertWindowHooks()
{
    return {
        replace<&SBAlertWindow_deactivateAlert>(&deactivateAlert),
        replace<&SBAlertWindow_displayAlert>(&displayAlert),
        add("SBAlertWindow", "ombrelView", &ombrelView),
    };
}

std::vector<HookEntry> awayControllerHooks()
{
    return {
        replace<&SBAwayController_setLocked>(&setLocked),
        replace<&SBAwayController_setDeviceLocked>(&setDeviceLocked),
        replace<&SBAwayController_awayViewFinishedAnimatingOut>(&awayViewFinishedAnimatingOut),
        replace<&SBAwayController_activate>(&activate),
        replace<&SBAwayController_finishedUnlockAttemptWithStatus>(&finishedUnlockAttemptWithStatus),
        replace<&SBAwayController_didAnimateLockKeypadOut>(&didAnimateLockKeypadOut),
        replace<&SBAwayController_removeCameraPreviewViews>(&removeCameraPreviewViews),
        replace<&SBAwayController_tearDownCameraPreview>(&tearDownCameraPreview),
        replace<&SBAwayController_shouldShowLockStatusBarTime>(&shouldShowLockStatusBarTime),
        add("SBAwayController", "ombrelIsEnabled", &ombrelIsEnabled),
        add("SBAwayController", "testNotifs:", &testNotifs),
    };
}

// Installed only below 6.0. The initialiser picks this group or workspaceHooks from the system
// version.
std::vector<HookEntry> displayStackHooks()
{
    return {
        replace<&SBDisplayStack_init>(&displayStackInit),
        replace<&SBDisplayStack_dealloc>(&displayStackDealloc),
    };
}

std::vector<HookEntry> workspaceReplacements()
{
    return {
        replace<&BKSWorkspace_topApplication>(&topApplication),
        replace<&BKSWorkspace_receiveApplicationDidActivate>(&receiveApplicationDidActivate),
    };
}

} // namespace ombrel
