/*
 * Reaches SpringBoard's singletons by finding their classes by name and sending them the messages
 * listed once in Selectors: the lock controller, the application controller, the icon controller
 * and the sound preferences. Most functions send one message to the shared lock controller, which
 * is fetched afresh on every call rather than kept. A few functions chain steps whose order
 * matters. The camera is prewarmed, set up and its sliding view moved, and only then activated. A
 * launch flags the application before pushing it, and a withdrawal clears its settings before
 * popping it.
 */
#include "core/Services.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace ombrel::services {

using runtime::Object;
using runtime::Sel;

namespace {

// SpringBoard's selectors, spelled once.
struct Selectors {
    Sel sharedAwayController { "sharedAwayController" }, sharedInstance { "sharedInstance" };
    Sel cancelDimTimer { "cancelDimTimer" }, restartDimTimer { "restartDimTimer" };
    Sel unlockWithSound { "unlockWithSound:" }, playLockSound { "playLockSound" }, isDeviceLocked { "isDeviceLocked" };
    Sel prewarmCamera { "_prewarmCamera" }, setupCameraSlideUpAnimation { "_setupCameraSlideUpAnimation" };
    Sel translateSlidingViewByY { "_translateSlidingViewByY:" }, activateCamera { "activateCamera" };
    Sel isShowingMediaControls { "isShowingMediaControls" }, isAndroidLockEnabled { "isAndroidLockEnabled" };
    Sel showTestBulletin { "showTestBulletin" }, awayView { "awayView" };
    Sel lockBar { "lockBar" }, topBar { "topBar" }, bulletinController { "bulletinController" }, view { "view" };
    Sel setUnlockActionContext { "setUnlockActionContext:" };
    Sel applicationWithDisplayIdentifier { "applicationWithDisplayIdentifier:" }, bundleIdentifier { "bundleIdentifier" };
    Sel setDisplaySettingFlag { "setDisplaySetting:flag:" }, pushDisplay { "pushDisplay:" }, popDisplay { "popDisplay:" };
    Sel clearDisplaySettings { "clearDisplaySettings" }, clearActivationSettings { "clearActivationSettings" };
    Sel clearDeactivationSettings { "clearDeactivationSettings" };
    Sel applicationIconForDisplayIdentifier { "applicationIconForDisplayIdentifier:" };
    Sel icon { "icon" }, applicationBundleID { "applicationBundleID" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// The display setting that keeps an application launched from the lock screen from animating in.
constexpr std::int32_t kLaunchDisplaySetting = 4;

} // namespace

// Looked up on first use and remembered, as the library does not link the host.
runtime::Class* hostClass(const char* name, runtime::Class*& cache)
{
    // Only a null cache triggers a lookup, so a class that is not found is looked up again next
    // time, while a class that is found is never looked up again.
    if (!cache)
        cache = runtime::lookUpClass(name);
    return cache;
}

Object* awayController()
{
    static runtime::Class* cls = nullptr;
    // The class is found once, but the shared controller is fetched on every call.
    return runtime::send<Object*>(hostClass("SBAwayController", cls), sels().sharedAwayController);
}

Object* stockLockView() { return runtime::send<Object*>(awayController(), sels().awayView); }

void cancelDimTimer() { runtime::send(awayController(), sels().cancelDimTimer); }
void restartDimTimer() { runtime::send(awayController(), sels().restartDimTimer); }
void unlockWithSound(bool sound) { runtime::send(awayController(), sels().unlockWithSound, sound); }
bool isDeviceLocked() { return runtime::send<bool>(awayController(), sels().isDeviceLocked); }

bool playLockSound()
{
    static runtime::Class* cls = nullptr;
    return runtime::send<bool>(hostClass("SBSoundPreferences", cls), sels().playLockSound);
}

void openCamera()
{
    // One controller receives all four messages, sent in this order.
    Object* controller = awayController();
    runtime::send(controller, sels().prewarmCamera);
    runtime::send(controller, sels().setupCameraSlideUpAnimation);
    runtime::send(controller, sels().translateSlidingViewByY, std::int32_t(-600));
    runtime::send(controller, sels().activateCamera);
}

bool isShowingMediaControls() { return runtime::send<bool>(awayController(), sels().isShowingMediaControls); }

bool isAndroidLockEnabled()
{
    Object* controller = awayController();
    // Checks first whether the controller implements the selector; on one that does not, && stops
    // and the answer is false instead of an unknown message being sent.
    return runtime::respondsToSelector(controller, sels().isAndroidLockEnabled) && runtime::send<bool>(controller, sels().isAndroidLockEnabled);
}

void showTestBulletin() { runtime::send(awayController(), sels().showTestBulletin); }

Object* lockBar(Object* stockView) { return runtime::send<Object*>(stockView, sels().lockBar); }
Object* topBar(Object* stockView) { return runtime::send<Object*>(stockView, sels().topBar); }

Object* bulletinListView(Object* stockView)
{
    // Two hops: the stock view's bulletin controller, then that controller's view.
    return runtime::send<Object*>(runtime::send<Object*>(stockView, sels().bulletinController), sels().view);
}

void clearUnlockActionContext(Object* stockView)
{
    // The context is cleared by setting it to nothing on the bulletin controller.
    runtime::send(runtime::send<Object*>(stockView, sels().bulletinController), sels().setUnlockActionContext, nullptr);
}

Object* applicationWithDisplayIdentifier(const std::string& bundleID)
{
    static runtime::Class* cls = nullptr;
    // SBApplicationController's shared instance is fetched on each call, then asked for the
    // application by its identifier.
    Object* controller = runtime::send<Object*>(hostClass("SBApplicationController", cls), sels().sharedInstance);
    return runtime::send<Object*>(controller, sels().applicationWithDisplayIdentifier, bundleID);
}

std::string bundleIdentifier(Object* application) { return runtime::send<std::string>(application, sels().bundleIdentifier); }

void pushLaunch(Object* displayStack, Object* application)
{
    // The display setting is set on the application before the push, so the stack receives it
    // already flagged.
    runtime::send(application, sels().setDisplaySettingFlag, kLaunchDisplaySetting, false);
    runtime::send(displayStack, sels().pushDisplay, application);
}

void withdrawLaunch(Object* displayStack, Object* application)
{
    // The reverse of pushLaunch: display, activation and deactivation settings are cleared, then
    // the application is popped.
    runtime::send(application, sels().clearDisplaySettings);
    runtime::send(application, sels().clearActivationSettings);
    runtime::send(application, sels().clearDeactivationSettings);
    runtime::send(displayStack, sels().popDisplay, application);
}

Object* iconModel()
{
    static runtime::Class* cls = nullptr;
    // The icon model is read from the "_iconModel" instance variable of the shared icon
    // controller, not requested through a message.
    return runtime::ivarObject(runtime::send<Object*>(hostClass("SBIconController", cls), sels().sharedInstance), "_iconModel");
}

Object* applicationIcon(Object* model, const std::string& bundleID)
{
    return runtime::send<Object*>(model, sels().applicationIconForDisplayIdentifier, bundleID);
}

Object* iconOfIconView(Object* view)
{
    static runtime::Class* cls = nullptr;
    // Only an object of kind SBIconView is asked for its icon; any other view gives nothing.
    return runtime::isKindOfClass(view, hostClass("SBIconView", cls)) ? runtime::send<Object*>(view, sels().icon) : nullptr;
}

std::string applicationBundleID(Object* icon) { return runtime::send<std::string>(icon, sels().applicationBundleID); }

} // namespace ombrel::services
