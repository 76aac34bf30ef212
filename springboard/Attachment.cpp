// Ties the host's stock lock view to the system: captures the top bar and the notification list,
// hides the stock slider bar while the track replaces it, and passes the voice assistant and
// pattern-lock moments on to the lock view.
#include "springboard/Attachment.h"
#include "core/AppearanceServices.h"
#include "core/HookPoints.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Screen.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "settings/ThemeColor.h"
#include <cmath>

namespace ombrel {

using namespace hooks;

namespace {

bool enabled() { return settingBool(loadSettings(), "enabled"); }

void initializeOmbrel(Object* self, Sel)
{
    ProcessState& state = processState();
    foundation::Value settings = loadSettings();
    const ViewMessages& view = viewMessages();
    state.bulletinListView = services::bulletinListView(self);
    runtime::send(self, view.setMultipleTouchEnabled, false);
    runtime::send(self, view.setExclusiveTouch, true);
    if (!state.topBarCaptured) {
        Object* topBar = services::topBar(self);
        state.topBar = topBar;
        state.topBarCaptured = true;
        state.topBarHeight = topBar ? runtime::send<Rect>(topBar, view.frame).size.height : 0;
        runtime::send(self, stockLockViewSelectors().setupActivators, topBar);
    }
    Object* topBar = state.topBar.get();
    bool flat = settingBool(settings, "kDateHeaderFlat");
    if (settingBool(settings, "kDateHeaderDisabled"))
        runtime::send(topBar, view.setHidden, true);
    if (flat) {
        auto color = themeColor(settings, "kDateHeaderTheme", settingReal(settings, "kDateHeaderAlpha"));
        runtime::send(topBar, view.setImage, services::topBarImage());
        if (!settingBool(settings, "kHideDateHeaderBackground") && color) {
            auto background = uikit::Color::make(Float(color->r), Float(color->g), Float(color->b), Float(color->a));
            runtime::send(topBar, view.setBackgroundColor, background);
        }
    }
    state.initialised = true;
}

Object* initWithFrame(Object* self, Sel cmd, Rect frame)
{
    Object* view = SBAwayView_initWithFrame.callPrevious(self, cmd, frame);
    if (view && enabled())
        runtime::send(view, stockLockViewSelectors().initializeOmbrel);
    return view;
}

Object* lockBar(Object* self, Sel cmd)
{
    Object* bar = SBAwayView_lockBar.callPrevious(self, cmd);
    foundation::Value settings = loadSettings();
    if (!settingBool(settings, "enabled") || services::isAndroidLockEnabled() || !settingBool(settings, "kLockBarDisabled"))
        return bar;
    // A lock screen already up without a track it can use (no lock view: the system was turned on
    // after it locked; a hidden thumb: its lock view was made while the stock slider bar was in
    // charge) has the stock slider bar as its only way to unlock, so it stays.
    OmbrelView* view = currentLockView();
    bool usableTrack = view && view->trackSlider && !view->trackSlider->isHidden();
    if (!usableTrack && runtime::send<Object*>(self, viewMessages().window))
        return bar;
    // The track replaces the stock slider bar: whenever the host asks for it, it goes.
    runtime::send(bar, viewMessages().removeFromSuperview);
    runtime::send(bar, viewMessages().setHidden, true);
    return bar;
}

bool canBecomeFirstResponder(Object* self, Sel cmd)
{
    ProcessState& state = processState();
    if (state.lockScreen && enabled() && state.responderGuard)
        return false;
    return SBAwayView_canBecomeFirstResponder.callPrevious(self, cmd);
}

bool shouldShowChargingView(Object* self, Sel cmd)
{
    foundation::Value settings = loadSettings();
    if (settingBool(settings, "enabled") && settingBool(settings, "kDisableChargingView"))
        return false;
    return SBAwayView_shouldShowChargingView.callPrevious(self, cmd);
}

void noteAssistantWillAppear(Object* self, Sel cmd)
{
    if (enabled())
        runtime::send(processState().lockView.get(), lockViewSelectors().hideTrack);
    SBAwayView_noteAssistantWillAppear.callPrevious(self, cmd);
}

void noteAssistantDidHide(Object* self, Sel cmd)
{
    if (enabled())
        runtime::send(processState().lockView.get(), lockViewSelectors().showTrack);
    SBAwayView_noteAssistantDidHide.callPrevious(self, cmd);
}

void updateInCallInfo(Object* self, Sel cmd) { SBAwayView_updateInCallInfo.callPrevious(self, cmd); }

// Slides the stock slider bar to y (same x, width and height) over 0.2 s.
void slideLockBar(Object* self, bool out)
{
    const ViewMessages& view = viewMessages();
    Object* bar = services::lockBar(self);
    Rect barFrame = runtime::send<Rect>(bar, view.frame);
    Rect viewFrame = runtime::send<Rect>(self, view.frame);
    Rect target = barFrame;
    target.origin.y = out ? viewFrame.size.height : viewFrame.size.height - barFrame.size.height;
    runtime::Ref<Object> keep(bar);
    uikit::View::animate(0.2, [&] { runtime::send(keep, view.setFrame, target); });
}

void hideLockBar(Object* self, Sel) { slideLockBar(self, true); }
void showLockBar(Object* self, Sel) { slideLockBar(self, false); }

void androidLockWillAppear(Object*, Sel) { runtime::send(processState().lockView.get(), lockViewSelectors().prepareForUnlock); }
void androidLockDidDisappear(Object*, Sel) { runtime::send(processState().lockView.get(), lockViewSelectors().prepareForRelock); }

} // namespace

std::vector<HookEntry> attachmentSetUpHooks()
{
    return {
        add("SBAwayView", stockLockViewSelectors().initializeOmbrel.name().c_str(), &initializeOmbrel),
        replace<&SBAwayView_initWithFrame>(&initWithFrame),
    };
}

std::vector<HookEntry> attachmentHooks()
{
    return {
        replace<&SBAwayView_lockBar>(&lockBar),
        replace<&SBAwayView_noteAssistantDidHide>(&noteAssistantDidHide),
        replace<&SBAwayView_noteAssistantWillAppear>(&noteAssistantWillAppear),
        replace<&SBAwayView_shouldShowChargingView>(&shouldShowChargingView),
        replace<&SBAwayView_updateInCallInfo>(&updateInCallInfo),
        replace<&SBAwayView_canBecomeFirstResponder>(&canBecomeFirstResponder),
        add("SBAwayView", stockLockViewSelectors().hideLockBar.name().c_str(), &hideLockBar),
        add("SBAwayView", stockLockViewSelectors().showLockBar.name().c_str(), &showLockBar),
        add("SBAwayView", "ombrelNotifyAndroidLockWillAppear", &androidLockWillAppear),
        add("SBAwayView", "ombrelNotifyAndroidLockDidDisappear", &androidLockDidDisappear),
    };
}

} // namespace ombrel
