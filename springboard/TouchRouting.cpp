// Touch routing. The lock view takes no touches; the host delivers every touch on the lock screen
// to the stock lock view, whose replaced handlers decide from the first touch point whether the
// finger grabs a side view at a screen edge or the thumb, move it while the finger moves, and on
// release carry out the action of the icon under the thumb. Other touches are swallowed.
//
//      y
//      0 +--------------------------------+
//        |        top bar (height T)      |
//   T+20 +--+--------------------------+--+
//        |  |                          |  |   edge strips: sw wide, between T + 20 and
//        |L |                          | R|   H - trunc(mb) (exclusive)
//        |  |                          |  |
//  H-(mb+ts+50) ....+------------+.........   track zone: from trunc(H - (trunc(mb) + ts + 50))
//        |  |       |   thumb    |     |  |   to H, x from L = min(trunc(sm + is), trunc(W / 4))
//        |  |       |            |     |  |   to trunc(W - L), and the thumb at rest
//      H +----------+------------+--------+
#include "springboard/TouchRouting.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/LockedActionGate.h"
#include "lockview/OmbrelView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/Touch.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "core/HookPoints.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ombrel {

using namespace hooks;

namespace {

struct Geometry {
    Float H, W, mb, ts, sm, is, sw;
    Rect thumb; // the thumb's rest frame

    explicit Geometry(const OmbrelView& view)
    {
        Rect f = view.frame();
        const foundation::Value& s = view.ombrelSettings;
        H = std::trunc(f.size.height);
        W = f.size.width;
        mb = Float(settingReal(s, "kTrackMarginBottom"));
        ts = Float(settingReal(s, "kTrackSize"));
        sm = Float(settingReal(s, "kTrackSideMargin"));
        is = Float(settingReal(s, "kIconSize"));
        sw = Float(settingReal(s, "kSideViewSlideInWidth"));
        thumb = view.trackRestFrame(ts);
    }
    // The thumb at rest is always in the zone, and the zone always spans the middle half of the
    // screen, whatever the side margins: there the stock knob is taken when the stock slider bar
    // is in charge. So no setting can leave the lock screen without a way to unlock.
    bool inTrackZone(Point p) const
    {
        Float top = std::trunc(H - (std::trunc(mb) + ts + 50));
        Float l = std::min(std::trunc(sm + is), std::trunc(W / 4));
        return (p.y >= top && p.y <= H && p.x >= l && p.x <= std::trunc(W - l)) || quartz::rectContainsPoint(thumb, p);
    }
    bool inStripRows(Point p) const
    {
        Object* topBar = processState().topBar.get();
        Float t = topBar ? runtime::send<Rect>(topBar, viewMessages().frame).size.height : 0;
        return p.y < H - std::trunc(mb) && p.y > t + 20;
    }
    bool inRightStrip(Point p) const { return inStripRows(p) && p.x > W - std::trunc(sw); }
    bool inLeftStrip(Point p) const { return inStripRows(p) && p.x < std::trunc(sw); }
};

constexpr const char* kCameraApplication = "com.apple.camera";

OmbrelView* activeLockView()
{
    ProcessState& state = processState();
    return state.initialised ? currentLockView() : nullptr;
}

void post(const char* name) { foundation::NotificationCenter::defaultCenter().post(name); }

void grabSide(OmbrelView* view, Object* stockView, bool right)
{
    runtime::send(view, lockViewSelectors().hideTrack);
    runtime::send(stockView, stockLockViewSelectors().hideLockBar);
    services::cancelDimTimer();
    view->grabRight = right;
    view->grabLeft = !right;
}

// A side is pulled only when its panel is there: a side chosen in the settings whose plug-in did not
// load has nothing to pull, and grabbing it would hide the thumb and stop the dim timer for nothing.
bool canPull(const OmbrelView& view, bool right)
{
    return right ? view.isRightViewEnabled && view.rightSideView : view.isLeftViewEnabled && view.leftSideView;
}

// A panel shows what it holds from the first points of a pull, so the policy is asked as the
// finger takes it; asked first, the panel comes in after the right passcode.
bool mayPull(OmbrelView* view, bool right)
{
    runtime::WeakRef<OmbrelView> weak(view);
    auto reveal = [weak, right] {
        if (OmbrelView* v = weak.get())
            runtime::send(v, right ? lockViewSelectors().revealRightView : lockViewSelectors().revealLeftView);
    };
    return askLockedAction(right ? "rightPanel" : "leftPanel", reveal) == GateAnswer::RunNow;
}

void touchesBegan(Object* self, Sel cmd, Object* touches, Object* event)
{
    const LockViewSelectors& ops = lockViewSelectors();
    OmbrelView* view = activeLockView();
    if (!view || runtime::send<bool>(view, ops.leftViewShowing) || runtime::send<bool>(view, ops.rightViewShowing)) {
        SBAwayView_touchesBegan.callPrevious(self, cmd, touches, event);
        return;
    }
    runtime::Ref<OmbrelView> protector(view);
    if (view->brightnessView) {
        runtime::send(self, stockLockViewSelectors().destroyBrightnessView);
        return;
    }
    post("ombrelTouchesBegan");
    if (view->disableInteraction) {
        if (settingBool(loadSettings(), "kLockBarDisabled"))
            return;
        // The stock slider bar pushed off-screen comes back.
        const Sel frame = viewMessages().frame;
        Object* bar = services::lockBar(self);
        if (runtime::send<Rect>(bar, frame).origin.y == runtime::send<Rect>(self, frame).size.height)
            runtime::send(self, stockLockViewSelectors().showLockBar);
        return;
    }
    Geometry g(*view);
    Point loc = touchLocation(touches, view);
    // The thumb (and the stock knob, taken through the same zone) wins over an edge strip wider
    // than the way to it: pulled as a panel, it could never be dragged to unlock.
    const bool onTrack = g.inTrackZone(loc);
    if (view->isRightViewEnabled || view->isLeftViewEnabled) {
        view->grabRight = view->grabLeft = false;
        if (!onTrack && g.inRightStrip(loc) && !runtime::send<bool>(view, ops.leftViewOpen) && canPull(*view, true)) {
            if (mayPull(view, true))
                grabSide(view, self, true);
        } else if (!onTrack && g.inLeftStrip(loc) && !runtime::send<bool>(view, ops.rightViewOpen) && canPull(*view, false)) {
            if (mayPull(view, false))
                grabSide(view, self, false);
        }
    }
    if (!onTrack)
        return;
    view->isTracking = true;
    services::cancelDimTimer();
    Point p = runtime::send<Point>(view, ops.trackPoint, loc);
    runtime::send(view, ops.trackEnabled);
    runtime::send(view, ops.iconAtPoint, p);
    if (runtime::Ref<uikit::ImageView> thumb = view->trackSlider)
        uikit::View::animate(0.2, 0, uikit::AnimationCurve::EaseOut, [&] { thumb->setCenter(p); });
    SBAwayView_touchesBegan.callPrevious(self, cmd, touches, event);
}

uikit::View* grabbedSideView(OmbrelView* view) { return (view->grabRight ? view->rightSideView : view->leftSideView).get(); }

void touchesMoved(Object* self, Sel cmd, Object* touches, Object* event)
{
    OmbrelView* view = activeLockView();
    if (!view) {
        SBAwayView_touchesMoved.callPrevious(self, cmd, touches, event);
        return;
    }
    Point loc = touchLocation(touches, view);
    if (view->grabRight || view->grabLeft) {
        if (uikit::View* side = grabbedSideView(view)) {
            Rect f = side->frame();
            Float w = f.size.width;
            Float W = view->frame().size.width;
            f.origin.x = view->grabLeft ? std::min(loc.x - w, Float(-1)) : std::max(loc.x, W - w + 1);
            side->setFrame(f);
        }
        return;
    }
    if (!view->isTracking)
        return;
    if (!runtime::send<bool>(view, lockViewSelectors().rightViewOpen) && !runtime::send<bool>(view, lockViewSelectors().leftViewOpen)) {
        Point p = runtime::send<Point>(view, lockViewSelectors().trackPoint, loc);
        if (view->isFolderOpen)
            runtime::send(view, lockViewSelectors().popupAtPoint, p);
        runtime::send(view, lockViewSelectors().iconAtPoint, p);
        if (view->trackSlider)
            view->trackSlider->setCenter(p);
    }
    SBAwayView_touchesMoved.callPrevious(self, cmd, touches, event);
}

void releaseSideView(OmbrelView* view, Object* stockView, Point loc)
{
    uikit::View* side = grabbedSideView(view);
    Float w = side ? side->frame().size.width : 0;
    Float W = view->frame().size.width;
    bool closing = (view->grabRight && loc.x > W - w * Float(0.25)) || (view->grabLeft && loc.x < w * Float(0.25));
    bool leftOpen = runtime::send<bool>(view, lockViewSelectors().leftViewOpen), rightOpen = runtime::send<bool>(view, lockViewSelectors().rightViewOpen);
    if (closing) {
        services::restartDimTimer();
        runtime::send(view, view->grabRight ? lockViewSelectors().hideRightView : lockViewSelectors().hideLeftView);
    } else if (!leftOpen && !rightOpen) {
        services::cancelDimTimer();
        runtime::send(view, view->grabRight ? lockViewSelectors().revealRightView : lockViewSelectors().revealLeftView);
        return; // track and stock slider bar stay hidden
    } else {
        services::restartDimTimer();
        runtime::send(view, leftOpen ? lockViewSelectors().hideLeftView : lockViewSelectors().hideRightView);
    }
    runtime::send(view, lockViewSelectors().showTrack);
    runtime::send(stockView, stockLockViewSelectors().showLockBar);
}

// Withdraws a launch chosen by an earlier release.
void withdrawPendingApplication()
{
    ProcessState& state = processState();
    if (Object* app = state.pendingApplication.get(); app && state.systemVersion < 6.0)
        services::withdrawLaunch(state.displayStack.get(), app);
    state.pendingApplication = nullptr;
}

// The application comes to the front once the unlock under way ends.
void launchAfterUnlock(Object* app, Object* stockView)
{
    if (!app)
        return;
    ProcessState& state = processState();
    services::clearUnlockActionContext(stockView);
    state.pendingApplication = app;
    if (state.systemVersion < 6.0)
        services::pushLaunch(state.displayStack.get(), app);
}

void launchSelectedApplication(OmbrelView* view, Object* stockView)
{
    Object* icon = services::iconOfIconView(view->currentlySelectedIcon.get());
    if (icon)
        launchAfterUnlock(services::applicationWithDisplayIdentifier(services::applicationBundleID(icon)), stockView);
}

void touchesEnded(Object* self, Sel cmd, Object* touches, Object* event)
{
    OmbrelView* view = activeLockView();
    if (!view) {
        SBAwayView_touchesEnded.callPrevious(self, cmd, touches, event);
        return;
    }
    runtime::Ref<OmbrelView> protector(view); // an unlock may take the lock view down
    post("ombrelTouchesEnded");
    Point loc = touchLocation(touches, view);
    if (view->grabRight || view->grabLeft)
        releaseSideView(view, self, loc);
    if (!view->isTracking)
        return;
    view->isTracking = false;
    services::restartDimTimer();
    withdrawPendingApplication();
    std::int32_t tag = view->selectedTag;
    bool launch = tag == view->kLockApp || tag == view->kFolderApp;
    if (tag == view->kFolderApp)
        view->folderUnlock = true;
    // The row's applications always ask for the passcode, so asking first changes nothing there;
    // only a refusal keeps them shut.
    if (launch && askLockedAction("apps", {}) != GateAnswer::RunNow)
        launch = false;
    if (launch) {
        launchSelectedApplication(view, self);
    } else if (tag == view->kCam) {
        // Asked first, the camera comes as the Camera application once the right passcode has
        // unlocked the phone: the lock screen's camera would open over a lock screen going away.
        runtime::WeakRef<Object> stockView(self);
        auto cameraApplication = [stockView] {
            launchAfterUnlock(services::applicationWithDisplayIdentifier(kCameraApplication), stockView.get());
        };
        if (askLockedAction("camera", cameraApplication) == GateAnswer::RunNow) {
            view->shouldRainDownIcons = true;
            view->deviceShouldUnlock = true;
            services::openCamera();
        }
    }
    if (launch || tag == view->kUnlock) {
        // A launch is always followed by the unlock, found application or not.
        view->shouldRainDownIcons = true;
        view->deviceShouldUnlock = true;
        services::unlockWithSound(services::playLockSound());
    }
    if (processState().initialised)
        runtime::send(view, lockViewSelectors().trackDisabled);
    SBAwayView_touchesEnded.callPrevious(self, cmd, touches, event);
}

void touchesCancelled(Object* self, Sel cmd, Object* touches, Object* event)
{
    // Without a lock view nothing is tracking. A drag the lock view began ends here even when the
    // system was turned off meanwhile: touch began does not ask the switch, and no later touch
    // would end the drag, so the lock view would track for good.
    OmbrelView* view = processState().initialised ? currentLockView() : nullptr;
    bool tracking = view && view->isTracking;
    if (!tracking && (!processState().initialised || !settingBool(loadSettings(), "enabled"))) {
        SBAwayView_touchesCancelled.callPrevious(self, cmd, touches, event);
        return;
    }
    if (view && (view->grabRight || view->grabLeft)) {
        // A grab cancelled before the finger brought its panel on screen: nothing will release it
        // (the next touch clears the grab), so the thumb and the stock bar hidden for the grab
        // come back now, or the lock screen would be left with no way to unlock.
        const Sel showing = view->grabRight ? lockViewSelectors().rightViewShowing : lockViewSelectors().leftViewShowing;
        if (!runtime::send<bool>(view, showing)) {
            runtime::Ref<OmbrelView> protector(view);
            view->grabRight = view->grabLeft = false;
            services::restartDimTimer();
            runtime::send(view, lockViewSelectors().showTrack);
            runtime::send(self, stockLockViewSelectors().showLockBar);
        }
    }
    if (!tracking)
        return;
    runtime::Ref<OmbrelView> protector(view);
    view->isTracking = false;
    services::restartDimTimer();
    runtime::send(view, lockViewSelectors().trackDisabled);
    SBAwayView_touchesCancelled.callPrevious(self, cmd, touches, event);
}

// While a side panel shows, a touch beside it belongs to the stock lock view itself, whose release
// closes the panel: the bulletins, the date header's gestures or a note underneath would otherwise
// take it, run their own actions under the panel and leave it, with the thumb hidden, for good.
Object* hitTest(Object* self, Sel cmd, Point p, Object* event)
{
    Object* hit = SBAwayView_hitTest.callPrevious(self, cmd, p, event);
    OmbrelView* view = activeLockView();
    if (!hit || !view)
        return hit;
    const LockViewSelectors& ops = lockViewSelectors();
    if (runtime::send<bool>(view, ops.leftViewShowing) || runtime::send<bool>(view, ops.rightViewShowing))
        return self;
    // A brightness panel goes with the next touch beside its slider, wherever it lands: a row of
    // the list taking it would leave the panel up, and the dim timer stopped with it.
    if (uikit::View* panel = view->brightnessView.get()) {
        uikit::View* touched = uikit::asView(hit);
        if (!touched || (touched != panel && !touched->isDescendantOf(panel)))
            return self;
    }
    return hit;
}

} // namespace

std::vector<HookEntry> touchRoutingHooks()
{
    return {
        replace<&SBAwayView_touchesBegan>(&touchesBegan),
        replace<&SBAwayView_touchesMoved>(&touchesMoved),
        replace<&SBAwayView_touchesEnded>(&touchesEnded),
        replace<&SBAwayView_touchesCancelled>(&touchesCancelled),
        replace<&SBAwayView_hitTest>(&hitTest),
    };
}

} // namespace ombrel
