/*
 * Registers the lock view's runtime class, a "UIView" subclass, binding runtime selectors to
 * OmbrelView's C++ operations and exposing its fields as instance fields and properties. Both
 * initialisers call the superclass's initWithFrame: and, on success, `initialize`. That loads the
 * settings, sets the tags and enabled sides, then sends the other operation files' selectors to
 * build the status bar, track, icons and side views. `dealloc` takes those pieces back out, resets
 * the shared process state and only then calls the superclass. `registerClass` must have run
 * before `make` or `sharedInstance` can find the class.
 */
#include "lockview/OmbrelView.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemNames.h"
#include "core/SystemSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "settings/CrashReport.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

namespace ombrel {

using runtime::Object;
using runtime::Sel;

namespace {

OmbrelView* self_(Object* o) { return static_cast<OmbrelView*>(o); }

// Met by Ref and WeakRef fields: the runtime sees these as bare Object* and every other field by
// value.
template<class F>
concept ObjectHolder = requires(F f) { static_cast<Object*>(f.get()); };

// Property accessors generated from the field: the getter answers the field; the setter stores
// the value (an owned view is kept, a not-owned one only referred to).
template<auto Member>
struct Property {
    using F = std::remove_cvref_t<decltype(std::declval<OmbrelView&>().*Member)>;
    using Arg = std::conditional_t<ObjectHolder<F>, Object*, F>;
    // For an object field, the pointer the Ref or WeakRef holds, cast to Object*; for any other
    // field, a copy of its value.
    static auto get(Object* self, Sel)
    {
        if constexpr (ObjectHolder<F>)
            return static_cast<Object*>((self_(self)->*Member).get());
        else
            return self_(self)->*Member;
    }
    // An object value is static_cast to the field's pointee type before it is stored, so it must
    // really be of that type.
    static void set(Object* self, Sel, Arg value)
    {
        if constexpr (ObjectHolder<F>) {
            using T = std::remove_pointer_t<decltype(std::declval<F&>().get())>;
            self_(self)->*Member = static_cast<T*>(value);
        } else {
            self_(self)->*Member = std::move(value);
        }
    }
};

// Nil from the superclass passes straight back, and `initialize` then never runs.
Object* initWithFrame(Object* self, Sel cmd, Rect frame)
{
    Object* made = runtime::sendSuper<Object*>(runtime::lookUpClass(kLockViewClassName), self, cmd, frame);
    if (made)
        self_(made)->initialize();
    return made;
}

// omWindow is set before `initialize` because `initialize` reaches createSideView, which inserts
// the panels into omWindow; set after it, the side views would go into no window.
Object* initWithFrameInWindow(Object* self, Sel, Rect frame, Object* window)
{
    Object* made = runtime::sendSuper<Object*>(runtime::lookUpClass(kLockViewClassName), self, lockViewSelectors().initWithFrame, frame);
    if (!made)
        return nullptr;
    self_(made)->omWindow = window;
    self_(made)->initialize();
    return made;
}

Object* sharedInstance(Object*, Sel)
{
    // Made once per process with an empty frame and kept for the process (never released, so its
    // teardown never runs at exit); a function-local static is safe against concurrent first calls.
    static Object* instance = [] {
        runtime::Ref<Object> v = runtime::alloc(runtime::lookUpClass(kLockViewClassName));
        return runtime::Ref<Object>(runtime::send<Object*>(v, lockViewSelectors().initWithFrame, Rect {})).leak();
    }();
    return instance;
}

// Side views, the track slider and the brightness panel are removed from their superviews
// explicitly, because they may sit in views that outlive this one (the window, the stock lock
// view).
void dealloc(Object* self, Sel cmd)
{
    OmbrelView* v = self_(self);
    ProcessState& state = processState();
    v->ombrelSettings = {};
    if (v->trackSlider) {
        v->trackSlider->removeFromSuperview();
        v->trackSlider = nullptr;
    }
    for (auto* side : { &v->rightSideView, &v->leftSideView }) {
        if (*side) {
            (*side)->removeFromSuperview();
            *side = nullptr;
        }
    }
    // A brightness panel lies on the stock lock view, which may outlive this lock view: it goes with
    // the lock view that showed it, and the dimming it stopped starts again.
    if (v->brightnessView) {
        v->brightnessView->removeFromSuperview();
        v->brightnessView = nullptr;
        services::restartDimTimer();
    }
    v->setApps = {};
    v->setPopupApps = {};
    v->popupIcons.clear();
    v->currentlySelectedIcon = nullptr;
    if (v->lockBadge) {
        v->lockBadge->removeFromSuperview();
        v->lockBadge = nullptr;
    }
    // A social sheet still up goes with the lock view it lies over, and the responder guard with
    // the lock view whatever set it (a sheet, the quick note): left set, the next lock screen's
    // stock view would refuse first responder for good.
    forgetSocialSheet(state);
    state.responderGuard = false;
    // Pairs with setupStatusBar in `initialize`.
    runtime::send(v, lockViewSelectors().resetStatusBar);
    // These process-wide values would otherwise carry into the next lock view.
    state.bulletinListView = nullptr;
    state.topBar = nullptr;
    state.topBarCaptured = false;
    state.unlockInProgress = false;
    v->folderUnlock = false;
    v->selectedTag = 0;
    v->shouldAnimateIconsOut = false;
    v->isIconSelected = false;
    services::restartDimTimer();
    // `initialize` switches logging back on from kLoggingEnabled.
    setLoggingEnabled(false);
    state.initialised = false;
    // The superclass's dealloc comes last, after every field above has been read and cleared.
    runtime::sendSuper(runtime::lookUpClass(kLockViewClassName), self, cmd);
}

void initializeImp(Object* self, Sel) { self_(self)->initialize(); }
void enableSleepImp(Object* self, Sel, bool enable) { self_(self)->enableSleep(enable); }
void disableResignResponder(Object*, Sel, bool guard) { processState().responderGuard = guard; }
Object* displayStack(Object*, Sel) { return processState().displayStack.get(); }
void prepareForUnlockImp(Object* self, Sel) { self_(self)->prepareForUnlock(); }
void prepareForRelockImp(Object* self, Sel) { self_(self)->prepareForRelock(); }
// Goes through holdInteraction as the setter's holder, so clearing it from here never lifts a hold
// that an unlock put on.
void setDisableInteraction(Object* self, Sel, bool disable) { self_(self)->holdInteraction(true, disable); }

} // namespace

// A second call finds the class already registered and does nothing. OMBREL_PROPERTY adds a getter
// named after the field, the given setter and an instance field; OMBREL_FIELD adds only the
// instance field.
void OmbrelView::registerClass()
{
    if (runtime::lookUpClass(kLockViewClassName))
        return;
    using V = OmbrelView;
#define OMBREL_PROPERTY(field, setterName) \
    .method(#field, &Property<&V::field>::get).method(setterName, &Property<&V::field>::set).ivar<&V::field>(#field)
#define OMBREL_FIELD(field) .ivar<&V::field>(#field)
    runtime::ClassBuilder builder(kLockViewClassName, "UIView");
    addTrackMethods(builder);
    addSlotMethods(builder);
    addIconMethods(builder);
    addSelectionMethods(builder);
    addLockBadgeMethods(builder);
    addFolderMethods(builder);
    addAnimationMethods(builder);
    addSideViewLoadingMethods(builder);
    addSideViewMotionMethods(builder);
    addStatusBarMethods(builder);
    addLockedActionMethods(builder);
    // disableInteraction is spelt out by hand so that its setter is routed through holdInteraction
    // rather than writing the field.
    builder.instancesOf<OmbrelView>()
        .method(lockViewSelectors().initWithFrame.name(), &initWithFrame)
        .method(lockViewSelectors().initWithFrameInWindow.name(), &initWithFrameInWindow)
        .classMethod("sharedInstance", &sharedInstance)
        .method("dealloc", &dealloc)
        .method(lockViewSelectors().initialize.name(), &initializeImp)
        .method("enableSleep:", &enableSleepImp)
        .method("disableResignResponder:", &disableResignResponder)
        .method("displayStack", &displayStack)
        .method(lockViewSelectors().prepareForUnlock.name(), &prepareForUnlockImp)
        .method(lockViewSelectors().prepareForRelock.name(), &prepareForRelockImp)
        OMBREL_FIELD(iconSize)
        OMBREL_PROPERTY(selectedTag, "setSelectedTag:")
        OMBREL_PROPERTY(kCam, "setKCam:")
        OMBREL_PROPERTY(kUnlock, "setKUnlock:")
        OMBREL_FIELD(kFolder)
        OMBREL_FIELD(kTrack)
        OMBREL_FIELD(kPlaylistMin)
        OMBREL_PROPERTY(kContactMin, "setKContactMin:")
        OMBREL_PROPERTY(kContactMax, "setKContactMax:")
        OMBREL_PROPERTY(kWidgetMin, "setKWidgetMin:")
        OMBREL_PROPERTY(kWidgetMax, "setKWidgetMax:")
        OMBREL_PROPERTY(kFolderApp, "setKFolderApp:")
        OMBREL_PROPERTY(kLockApp, "setKLockApp:")
        OMBREL_FIELD(shouldAnimateIconsOut)
        OMBREL_PROPERTY(shouldRainDownIcons, "setShouldRainDownIcons:")
        OMBREL_PROPERTY(grabRight, "setGrabRight:")
        OMBREL_PROPERTY(grabLeft, "setGrabLeft:")
        OMBREL_PROPERTY(isFolderOpen, "setIsFolderOpen:")
        OMBREL_FIELD(isIconSelected)
        OMBREL_PROPERTY(isTracking, "setIsTracking:")
        OMBREL_PROPERTY(isLeftViewEnabled, "setIsLeftViewEnabled:")
        OMBREL_PROPERTY(isRightViewEnabled, "setIsRightViewEnabled:")
        OMBREL_PROPERTY(folderUnlock, "setFolderUnlock:")
        OMBREL_PROPERTY(deviceShouldUnlock, lockViewSelectors().setDeviceShouldUnlock.name())
        .method("disableInteraction", &Property<&V::disableInteraction>::get)
        .method("setDisableInteraction:", &setDisableInteraction)
        OMBREL_FIELD(disableInteraction)
        OMBREL_PROPERTY(shouldShowTrack, lockViewSelectors().setShouldShowTrack.name())
        OMBREL_PROPERTY(rightSideView, lockViewSelectors().setRightSideView.name())
        OMBREL_PROPERTY(leftSideView, lockViewSelectors().setLeftSideView.name())
        OMBREL_PROPERTY(popupView, "setPopupView:")
        OMBREL_PROPERTY(trackSlider, "setTrackSlider:")
        OMBREL_PROPERTY(currentlySelectedIcon, "setCurrentlySelectedIcon:")
        OMBREL_PROPERTY(setApps, "setSetApps:")
        OMBREL_PROPERTY(setPopupApps, "setSetPopupApps:")
        OMBREL_PROPERTY(selectedCell, "setSelectedCell:")
        OMBREL_PROPERTY(omWindow, "setOmWindow:")
        OMBREL_PROPERTY(ombrelSettings, "setOmbrelSettings:")
        OMBREL_PROPERTY(brightnessView, "setBrightnessView:")
        OMBREL_PROPERTY(popupPoint, "setPopupPoint:")
        OMBREL_PROPERTY(trackCenter, "setTrackCenter:")
        .registerClass();
#undef OMBREL_PROPERTY
#undef OMBREL_FIELD
}

// An initialiser that answers nil gives back an empty Ref.
runtime::Ref<OmbrelView> OmbrelView::make(Rect frame, Object* window)
{
    runtime::Ref<Object> v = runtime::alloc(runtime::lookUpClass(kLockViewClassName));
    Object* made = runtime::send<Object*>(v, lockViewSelectors().initWithFrameInWindow, frame, window);
    return runtime::Ref<OmbrelView>(static_cast<OmbrelView*>(made));
}

// Clean-up happens in `dealloc`; the C++ destructor adds none.
OmbrelView::~OmbrelView() = default;

OmbrelView* currentLockView() { return static_cast<OmbrelView*>(processState().lockView.get()); }

void OmbrelView::initialize()
{
    ProcessState& state = processState();
    // Loaded first, since every step below reads the settings.
    ombrelSettings = loadSettings();
    runtime::send(this, lockViewSelectors().setupStatusBar);
    setLoggingEnabled(settingBool(ombrelSettings, "kLoggingEnabled"));
    // The tag constants are copied into fields so that the runtime properties expose them.
    kCam = kCamTag;
    kUnlock = kUnlockTag;
    kFolder = kFolderTag;
    kTrack = kTrackTag;
    kPlaylistMin = kPlaylistMinTag;
    kContactMin = kContactMinTag;
    kContactMax = kContactMaxTag;
    kWidgetMin = kWidgetMinTag;
    kWidgetMax = kWidgetMaxTag;
    kFolderApp = kFolderAppTag;
    kLockApp = kLockAppTag;
    shouldShowTrack = true;
    deviceShouldUnlock = false;
    // The stock lock view underneath receives the touches and drives this view.
    setUserInteractionEnabled(false);
    // `initialised` stays false for the whole set-up and becomes true only after the last step.
    state.initialised = false;
    state.lockScreen = true;
    Float v = Float(settingReal(ombrelSettings, "kIconSize"));
    // Six sevenths of kIconSize: for example, 70 gives 70 - 10 = 60.
    iconSize = v - v / 7;
    // A missing value also counts as a configured side.
    auto configured = [&](const char* key) {
        const foundation::Value* side = ombrelSettings.find(key);
        const std::string* name = side ? side->asString() : nullptr;
        // Only the string "__NONE__" counts as unconfigured: a missing key or a value that is not
        // a string answers true.
        return !(name && *name == "__NONE__");
    };
    // These flags are only ever raised here; a side that is not configured keeps the value it
    // already had.
    if (configured("kRightView"))
        isRightViewEnabled = true;
    if (configured("kLeftView"))
        isLeftViewEnabled = true;
    runtime::send(this, lockViewSelectors().setupAppDictionaries);
    runtime::send(this, lockViewSelectors().createTrack, false);
    // Icons are built here only when kLockBarDisabled reads true, from a fresh load of the
    // settings rather than from ombrelSettings.
    if (settingBool(loadSettings(), "kLockBarDisabled"))
        runtime::send(this, lockViewSelectors().createIcons);
    // Plug-in settings are merged into ombrelSettings and written out before setupSideViews reads
    // kLeftView, kRightView and the theme keys.
    runtime::send(this, lockViewSelectors().setSideViewSettings);
    runtime::send(this, lockViewSelectors().setupSideViews);
    state.initialised = true;
}

void OmbrelView::enableSleep(bool enable)
{
    if (enable)
        services::restartDimTimer();
    else
        services::cancelDimTimer();
}

// The field is the OR of two holders. If the setter holds and an unlock then begins, a later
// relock clears only the unlock's hold, and interaction stays disabled until the setter releases
// it too.
void OmbrelView::holdInteraction(bool bySetter, bool hold)
{
    (bySetter ? interactionHeldBySetter : interactionHeldForUnlock) = hold;
    disableInteraction = interactionHeldBySetter || interactionHeldForUnlock;
}

// The hold lasts until prepareForRelock; unlockInProgress is also cleared by `dealloc`.
void OmbrelView::prepareForUnlock()
{
    holdInteraction(false, true);
    folderUnlock = false;
    processState().unlockInProgress = true;
    runtime::send(this, lockViewSelectors().hideTrack);
}

void OmbrelView::prepareForRelock()
{
    // Sent to the process state's lock view, not necessarily `this`.
    runtime::send(processState().lockView.get(), lockViewSelectors().setDeviceShouldUnlock, false);
    holdInteraction(false, false);
    folderUnlock = false;
    processState().unlockInProgress = false;
    runtime::send(this, lockViewSelectors().showTrack);
}

} // namespace ombrel
