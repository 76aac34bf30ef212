#pragma once
// Process-wide state of the library: one value per process, zero or false at load. Every value is
// listed with its writers and readers; nothing else keeps state beside the lock view.
//
//   lockView             the current lock view, owned     set: alert display; cleared: alert removal
//                                                         read: touch routing and every hook
//   initialised          the lock view is set up          set: end of initialize and of the stock lock
//                                                         view's set-up; cleared: initialize (first),
//                                                         teardown; read: touch routing, track release
//   logging              (kept by the crash report, settings/CrashReport.h)
//   lockScreen           the lock screen is up            set: initialize, locking, activation;
//                                                         cleared: lock screen animated out
//   unlockInProgress                                      set: prepareForUnlock; cleared:
//                                                         prepareForRelock, teardown; read: track
//   responderGuard       refuse first responder           set/cleared: disableResignResponder:, the
//                                                         quick note; cleared: lock view teardown
//   displayStack         not owned                        set: host display stack made; cleared: its
//                                                         dealloc; read: displayStack, touch routing
//   bulletinListView     not owned                        set: stock lock view set-up; cleared:
//                                                         teardown; read: track
//   topBar, topBarHeight not owned                        set: stock lock view set-up (topBar also
//                                                         by the bulletin list's layout); cleared:
//                                                         teardown (the height stays)
//   topBarCaptured       the top bar of this lock screen  set: stock lock view set-up; cleared:
//                        has its height and recognisers   teardown
//   systemVersion                                         set once by the load-time initialiser
//   statusBar,           not owned; the first status bar  set once: its initWithFrame: (never
//   statusBarCaptured    the process made                 replaced or cleared); read: status bar
//                                                         set-up and reset, top bar, date header,
//                                                         bulletin list, artwork plug-in
//   timeLabel            not owned; the clock label last  set: date header label maker (offset set,
//                        moved by the clock offset        size above 60); read: music layout
//   swipeStart           where the last bulletin swipe    set: touch began on the bulletin table or
//                        began                            the floating bulletin; read: touch moved
//   pendingApplication   not owned                        set: touch routing; cleared: lock
//                                                         controller hooks, touch routing
//   socialHostingController, socialHostingView            set: activatorFacebook / activatorTweet;
//   facebookSheet, twitterSheet                           cleared: the social clean-up, lock view
//                        owned; at most one sheet         teardown (forgetSocialSheet); read: the
//                                                         social actions and clean-up, state report
//   heldAction,          an action asked first, waiting   set: the locked-action gate; run and
//   heldPerform          for the right passcode           cleared: a successful unlock attempt;
//                                                         cleared: keypad hidden, activation
//   doNotDisturb         the last do-not-disturb request  flipped and read: the do-not-disturb
//                        was "on" (off at load; never     toggle (widgets/Toggles.cpp); lost with
//                        read from the platform)          the process, as a restart loses it
//
// It lives for the process: never destroyed, so a lock view still up at exit never runs its
// teardown against host objects that static destruction has already taken away. The lock view is
// held as a view: the floor does not know the folders that stand on it (lockview/OmbrelView.h has
// `currentLockView()`, the same object as the lock view's own type).

#include "platform/quartz/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/uikit/View.h"
#include "platform/uikit/ViewController.h"
#include <functional>
#include <string>

namespace ombrel {

struct ProcessState {
    runtime::Ref<uikit::View> lockView;
    bool initialised = false;
    bool lockScreen = false;
    bool unlockInProgress = false;
    bool responderGuard = false;
    runtime::WeakRef<runtime::Object> displayStack;
    runtime::WeakRef<runtime::Object> bulletinListView;
    runtime::WeakRef<runtime::Object> topBar;
    quartz::Float topBarHeight = 0;
    // Kept apart from `topBar`, which the bulletin list's layout also sets: a list laid out before
    // the stock lock view's set-up must not cost that lock screen its header gestures.
    bool topBarCaptured = false;
    double systemVersion = 0;
    runtime::WeakRef<runtime::Object> statusBar;
    bool statusBarCaptured = false;
    runtime::WeakRef<runtime::Object> timeLabel;
    quartz::Point swipeStart;
    runtime::WeakRef<runtime::Object> pendingApplication;
    // A social compose sheet over the lock view: the plain controller that presents it, its view
    // (added to the lock view) and the sheet, under its service.
    runtime::Ref<uikit::ViewController> socialHostingController;
    runtime::Ref<uikit::View> socialHostingView;
    runtime::Ref<runtime::Object> facebookSheet, twitterSheet;
    bool doNotDisturb = false;
    std::string heldAction;
    std::function<void()> heldPerform;
};

ProcessState& processState();

// Takes the hosting view off the lock view and drops the hosting controller and the sheets (the
// sheet's view lies in the hosting view and leaves the screen with it). Answers whether a sheet
// was up. The caller restores what the sheet changed (dim timer, responder guard).
bool forgetSocialSheet(ProcessState&);

} // namespace ombrel
