/*
 * Declares one hook point per replaced host method. Each point is built from a class name and a
 * selector, and its template argument gives the host method's return and argument types. Those
 * types list only the message's arguments, one per colon in the selector:
 * "labelWithFontSize:origin:fontName:" gives Float, Point and Object*, while "activate" gives
 * none. Each point is an inline variable, so every file that includes this header shares the same
 * object rather than getting a copy of its own.
 */
#pragma once
// Every host method that the library replaces, with the host's exact type. The replacements call
// the previous implementation through these points; HookTable.cpp installs them in order.

#include "platform/quartz/Geometry.h"
#include "core/Hook.h"
#include <cstdint>
#include <string>

namespace ombrel::hooks {

using quartz::Float;
using quartz::Point;
using quartz::Rect;
using Touches = void(Object* touches, Object* event);

// Lock controller
inline HookPoint<void(Object*)> SBAlertWindow_deactivateAlert { "SBAlertWindow", "deactivateAlert:" };
inline HookPoint<void(Object*)> SBAlertWindow_displayAlert { "SBAlertWindow", "displayAlert:" };
// setLocked: and setDeviceLocked: are distinct selectors, each with its own point, so replacing
// one leaves calls to the other untouched.
inline HookPoint<void(bool)> SBAwayController_setLocked { "SBAwayController", "setLocked:" };
inline HookPoint<void(bool)> SBAwayController_setDeviceLocked { "SBAwayController", "setDeviceLocked:" };
inline HookPoint<void(Object*)> SBAwayController_awayViewFinishedAnimatingOut { "SBAwayController", "_awayViewFinishedAnimatingOut:" };
inline HookPoint<void()> SBAwayController_activate { "SBAwayController", "activate" };
// The status arrives as a bool; the process state runs and clears its held action on a successful
// attempt.
inline HookPoint<void(bool)> SBAwayController_finishedUnlockAttemptWithStatus { "SBAwayController", "_finishedUnlockAttemptWithStatus:" };
inline HookPoint<void()> SBAwayController_didAnimateLockKeypadOut { "SBAwayController", "didAnimateLockKeypadOut" };
inline HookPoint<void()> SBAwayController_removeCameraPreviewViews { "SBAwayController", "_removeCameraPreviewViews" };
inline HookPoint<void()> SBAwayController_tearDownCameraPreview { "SBAwayController", "_tearDownCameraPreview" };
inline HookPoint<bool()> SBAwayController_shouldShowLockStatusBarTime { "SBAwayController", "shouldShowLockStatusBarTime" };
// init and dealloc bracket the host display stack, which the process state keeps as a weak
// reference: set when the stack is made, cleared at its dealloc.
inline HookPoint<Object*()> SBDisplayStack_init { "SBDisplayStack", "init" };
inline HookPoint<void()> SBDisplayStack_dealloc { "SBDisplayStack", "dealloc" };
// Declared to return std::string rather than Object*, so users of this point get a C++ string.
inline HookPoint<std::string()> BKSWorkspace_topApplication { "BKSWorkspace", "topApplication" };
inline HookPoint<void(Object*)> BKSWorkspace_receiveApplicationDidActivate { "BKSWorkspace", "_receiveApplicationDidActivate:" };

// Stock lock view: attachment and touches
inline HookPoint<Object*(Rect)> SBAwayView_initWithFrame { "SBAwayView", "initWithFrame:" };
// All four touch phases share the Touches signature: the set of touches and the event, with no
// result. The same four selectors are declared again for the bulletin table and for the floating
// cell.
inline HookPoint<Touches> SBAwayView_touchesBegan { "SBAwayView", "touchesBegan:withEvent:" };
inline HookPoint<Touches> SBAwayView_touchesMoved { "SBAwayView", "touchesMoved:withEvent:" };
inline HookPoint<Touches> SBAwayView_touchesEnded { "SBAwayView", "touchesEnded:withEvent:" };
inline HookPoint<Touches> SBAwayView_touchesCancelled { "SBAwayView", "touchesCancelled:withEvent:" };
// Takes the point and the event and answers the view that was hit, or nothing, as
// hitTest:withEvent: does.
inline HookPoint<Object*(Point, Object*)> SBAwayView_hitTest { "SBAwayView", "hitTest:withEvent:" };
inline HookPoint<Object*()> SBAwayView_lockBar { "SBAwayView", "lockBar" };
inline HookPoint<void()> SBAwayView_noteAssistantDidHide { "SBAwayView", "noteAssistantDidHide" };
inline HookPoint<void()> SBAwayView_noteAssistantWillAppear { "SBAwayView", "noteAssistantWillAppear" };
inline HookPoint<bool()> SBAwayView_shouldShowChargingView { "SBAwayView", "shouldShowChargingView" };
inline HookPoint<void()> SBAwayView_updateInCallInfo { "SBAwayView", "updateInCallInfo" };
inline HookPoint<bool()> SBAwayView_canBecomeFirstResponder { "SBAwayView", "canBecomeFirstResponder" };

// Status bar and top bar
inline HookPoint<Object*(Rect)> UIStatusBar_initWithFrame { "UIStatusBar", "initWithFrame:" };
inline HookPoint<void()> UIStatusBar_crossfadeToNewBackgroundView { "UIStatusBar", "_crossfadeToNewBackgroundView" };
// The style is a 32-bit integer, passed as the host declares it, followed by the animation
// parameters object.
inline HookPoint<void(std::int32_t, Object*)> UIStatusBar_requestStyle { "UIStatusBar", "requestStyle:animationParameters:" };
// The one point in this header given a third constructor argument, true; every other point is
// built from two.
inline HookPoint<Object*()> TPLCDBar_shadowImage { "TPLCDBar", "shadowImage", true };
inline HookPoint<void(Object*)> TPLCDBar_setImage { "TPLCDBar", "setImage:" };
inline HookPoint<void(Float)> TPLCDBar_setAlpha { "TPLCDBar", "setAlpha:" };
inline HookPoint<void(Rect)> TPLCDBar_setFrame { "TPLCDBar", "setFrame:" };

// Date header
inline HookPoint<Object*(Float, Point, Object*)> SBAwayDateView_labelWithFontSize { "SBAwayDateView", "labelWithFontSize:origin:fontName:" };
inline HookPoint<void()> SBAwayDateView_resizeAndPositionNowPlayingLabels { "SBAwayDateView", "resizeAndPositionNowPlayingLabels" };
inline HookPoint<void(bool)> SBAwayDateView_setIsShowingControls { "SBAwayDateView", "setIsShowingControls:" };

// Bulletins
inline HookPoint<void(Object*)> SBAwayBulletinListController_setTableItemToFloat { "SBAwayBulletinListController", "setTableItemToFloat:" };
// setTableItemToFloat: and setTableItemToFloat:force: are separate methods to the runtime, so each
// needs its own point to be caught.
inline HookPoint<void(Object*, bool)> SBAwayBulletinListController_setTableItemToFloatForce { "SBAwayBulletinListController", "setTableItemToFloat:force:" };
inline HookPoint<void(Rect)> SBAwayBulletinListView_setFrame { "SBAwayBulletinListView", "setFrame:" };
inline HookPoint<void(bool)> SBAwayBulletinListView_setHidden { "SBAwayBulletinListView", "setHidden:" };
inline HookPoint<void(Float)> SBAwayBulletinListView_setAlpha { "SBAwayBulletinListView", "setAlpha:" };
// Takes the layout style as a 32-bit integer and answers the new content view as an Object*.
inline HookPoint<Object*(std::int32_t)> SBBulletinCellContentView_initForLayoutStyle { "SBBulletinCellContentView", "_initForLayoutStyle:" };
// According to the process state, a touch that begins on this table or on the floating cell below
// records swipeStart, and a touch that moves reads it.
inline HookPoint<Touches> SBAwayBulletinTableView_touchesBegan { "SBAwayBulletinTableView", "touchesBegan:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinTableView_touchesMoved { "SBAwayBulletinTableView", "touchesMoved:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinTableView_touchesEnded { "SBAwayBulletinTableView", "touchesEnded:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinTableView_touchesCancelled { "SBAwayBulletinTableView", "touchesCancelled:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinFloatingCell_touchesBegan { "SBAwayBulletinFloatingCell", "touchesBegan:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinFloatingCell_touchesMoved { "SBAwayBulletinFloatingCell", "touchesMoved:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinFloatingCell_touchesEnded { "SBAwayBulletinFloatingCell", "touchesEnded:withEvent:" };
inline HookPoint<Touches> SBAwayBulletinFloatingCell_touchesCancelled { "SBAwayBulletinFloatingCell", "touchesCancelled:withEvent:" };

// Other lock-screen elements
inline HookPoint<void(Float)> SBWallpaperView_setAlpha { "SBWallpaperView", "setAlpha:" };
inline HookPoint<void(Object*)> SBBatteryReflectionView_setImage { "SBBatteryReflectionView", "setImage:" };
inline HookPoint<Object*(Rect)> SBAssistantAwayBottomView_initWithFrame { "SBAssistantAwayBottomView", "initWithFrame:" };
// Two bools in selector order: showing the device lock, then animated.
inline HookPoint<void(bool, bool)> SBSlidingAlertDisplay_setShowingDeviceLock { "SBSlidingAlertDisplay", "setShowingDeviceLock:animated:" };
inline HookPoint<void(bool)> SBAwayViewPluginController_viewWillAppear { "SBAwayViewPluginController", "viewWillAppear:" };

// Settings list cells
inline HookPoint<void()> PSControlTableCell_layoutSubviews { "PSControlTableCell", "layoutSubviews" };

} // namespace ombrel::hooks
