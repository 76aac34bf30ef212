#pragma once
// The selectors of the system's own methods, spelled once for every folder that sends them: the
// lock view's operations (class "OmbrelView") and the methods the system adds to the stock lock
// view ("SBAwayView"). Each list is the single place a name is written; the tables are built from
// it, and a test boots with the library and checks that every entry resolves on its class.
//
// Also here: the platform's view messages that the system sends to host views it holds only as
// objects (the top bar, the stock slider bar, the notification list).

#include "platform/quartz/Geometry.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Selector.h"
#include <vector>

namespace ombrel {

#define OMBREL_ENUMERATE_LOCK_VIEW_SELECTORS(S)                                                    \
    S(initWithFrame, "initWithFrame:")                                                             \
    S(initWithFrameInWindow, "initWithFrame:inWindow:")                                            \
    S(initialize, "initialize")                                                                    \
    S(prepareForUnlock, "prepareForUnlock")                                                        \
    S(prepareForRelock, "prepareForRelock")                                                        \
    S(setDeviceShouldUnlock, "setDeviceShouldUnlock:")                                             \
    S(setShouldShowTrack, "setShouldShowTrack:")                                                   \
    S(createTrack, "createTrack:")                                                                 \
    S(hideTrack, "hideTrack")                                                                      \
    S(showTrack, "showTrack")                                                                      \
    S(trackPoint, "trackPoint:")                                                                   \
    S(trackEnabled, "trackEnabled")                                                                \
    S(trackDisabled, "trackDisabled")                                                              \
    S(setupAppDictionaries, "setupAppDictionaries")                                                \
    S(createIcons, "createIcons")                                                                  \
    S(iconAtPoint, "iconAtPoint:")                                                                 \
    S(selectIconAtPoint, "selectIconAtPoint:")                                                     \
    S(deselectIcon, "deselectIcon")                                                                \
    S(focusIcon, "focusIcon:")                                                                     \
    S(unfocusIcon, "unfocusIcon:")                                                                 \
    S(showLockBadgeForIcon, "showLockBadgeForIcon:")                                               \
    S(hideLockBadge, "hideLockBadge")                                                              \
    S(showFolderAppsAtPoint, "showFolderAppsAtPoint:")                                             \
    S(popupAtPoint, "popupAtPoint:")                                                               \
    S(closePopupWithIconsAtPoint, "closePopupWithIcons:atPoint:")                                  \
    S(animateIconsIn, "animateIconsIn")                                                            \
    S(animateIconsOut, "animateIconsOut")                                                          \
    S(rainDownIcons, "rainDownIcons")                                                              \
    S(setupStatusBar, "setupStatusBar")                                                            \
    S(resetStatusBar, "resetStatusBar")                                                            \
    S(setSideViewSettings, "setSideViewSettings")                                                  \
    S(setupSideViews, "setupSideViews")                                                            \
    S(loadSideViewWithIdentifier, "loadSideViewWithIdentifier:")                                   \
    S(createLeftSideView, "createLeftSideView")                                                    \
    S(createRightSideView, "createRightSideView")                                                  \
    S(setLeftSideView, "setLeftSideView:")                                                         \
    S(setRightSideView, "setRightSideView:")                                                       \
    S(leftViewShowing, "leftViewShowing")                                                          \
    S(rightViewShowing, "rightViewShowing")                                                        \
    S(leftViewOpen, "leftViewOpen")                                                                \
    S(rightViewOpen, "rightViewOpen")                                                              \
    S(revealLeftView, "revealLeftView")                                                            \
    S(revealRightView, "revealRightView")                                                          \
    S(hideLeftView, "hideLeftView")                                                                \
    S(hideRightView, "hideRightView")                                                              \
    S(runLockedAction, "runLockedAction:perform:")

#define OMBREL_ENUMERATE_STOCK_LOCK_VIEW_SELECTORS(S)                                              \
    S(initializeOmbrel, "initializeOmbrel")                                                        \
    S(setupActivators, "setupActivators:")                                                         \
    S(hideLockBar, "hideLockBar")                                                                  \
    S(showLockBar, "showLockBar")                                                                  \
    S(destroyBrightnessView, "destroyBrightnessView")                                              \
    S(brightnessChanged, "brightnessChanged:")

#define OMBREL_SELECTOR_MEMBER(member, name) runtime::Sel member { name };

struct LockViewSelectors {
    OMBREL_ENUMERATE_LOCK_VIEW_SELECTORS(OMBREL_SELECTOR_MEMBER)
};
struct StockLockViewSelectors {
    OMBREL_ENUMERATE_STOCK_LOCK_VIEW_SELECTORS(OMBREL_SELECTOR_MEMBER)
};

// The side-view plug-in contract: what the lock view and the settings pane ask a plug-in.
// `identifier` and `name` answer text, `settings` a property-list value (nothing: none),
// `shouldUseSettings` and `matchUserTheme` yes or no, `settingsController` a class or nothing.
struct PluginSelectors {
    runtime::Sel identifier { "identifier" }, name { "name" }, settings { "settings" };
    runtime::Sel shouldUseSettings { "shouldUseSettings" }, settingsController { "settingsController" };
    runtime::Sel matchUserTheme { "matchUserTheme" }, ombrelView { "ombrelView" };
};

#undef OMBREL_SELECTOR_MEMBER

const LockViewSelectors& lockViewSelectors();
const StockLockViewSelectors& stockLockViewSelectors();
const PluginSelectors& pluginSelectors();

// The platform's view messages sent to host views held as plain objects.
struct ViewMessages {
    runtime::Sel frame { "frame" }, setFrame { "setFrame:" }, setHidden { "setHidden:" }, setAlpha { "setAlpha:" };
    runtime::Sel window { "window" }, addSubview { "addSubview:" }, removeFromSuperview { "removeFromSuperview" };
    runtime::Sel setImage { "setImage:" }, setBackgroundColor { "setBackgroundColor:" };
    runtime::Sel setMultipleTouchEnabled { "setMultipleTouchEnabled:" }, setExclusiveTouch { "setExclusiveTouch:" };
    runtime::Sel anyObject { "anyObject" }, locationInView { "locationInView:" };
};
const ViewMessages& viewMessages();

// Where any one of a touch set's touches is in a view; (0, 0) for a set without a touch.
quartz::Point touchLocation(runtime::Object* touches, runtime::Object* inView);

// Every selector of the two lists above with the class that must answer it.
struct SystemSelector {
    const char* className;
    runtime::Sel selector;
};
std::vector<SystemSelector> systemSelectors();

} // namespace ombrel
