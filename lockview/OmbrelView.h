#pragma once
// "OmbrelView": the view laid over the host's lock screen while it is up. One instance, the lock
// view, is made when the lock screen's alert is displayed and destroyed when it is taken down. It
// takes no touches itself: the stock lock view underneath receives them and drives it.
//
// Fields keep the names other code reads them by (through the runtime, "by field name"): every
// Boolean, number and point field is registered as an instance field, and all but a few are
// properties with a getter of the field's name and a setter "set" + Name + ":".

#include "platform/foundation/Value.h"
#include "platform/runtime/Runtime.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/View.h"
#include "platform/uikit/Window.h"
#include <cstdint>
#include <string>
#include <vector>

namespace ombrel {

using quartz::Float;
using quartz::Point;
using quartz::Rect;

// View tags, set once by `initialize`.
inline constexpr std::int32_t kCamTag = 1, kUnlockTag = 2, kFolderTag = 4, kTrackTag = 400, kLockAppTag = 500,
                              kFolderAppTag = 600, kLockBadgeTag = 700, kContactMinTag = 1001, kContactMaxTag = 1994,
                              kPlaylistMinTag = 2001, kWidgetMinTag = 3000, kWidgetMaxTag = 3100;

enum class SideViewEdge { Left, Right };

class OmbrelView final : public uikit::View {
public:
    // Registers the class (once, at load).
    static void registerClass();
    // "initWithFrame:inWindow:" through the runtime; nothing when the base initialiser fails.
    static runtime::Ref<OmbrelView> make(Rect frame, runtime::Object* window);

    Float iconSize = 0;
    std::int32_t selectedTag = 0;
    std::int32_t kCam = 0, kUnlock = 0, kFolder = 0, kTrack = 0, kPlaylistMin = 0, kContactMin = 0,
                 kContactMax = 0, kWidgetMin = 0, kWidgetMax = 0, kFolderApp = 0, kLockApp = 0;
    bool shouldAnimateIconsOut = false;
    bool shouldRainDownIcons = false;
    bool grabRight = false, grabLeft = false;
    bool isFolderOpen = false;
    bool isIconSelected = false;
    bool isTracking = false;
    bool isLeftViewEnabled = false, isRightViewEnabled = false;
    bool folderUnlock = false;
    bool deviceShouldUnlock = false;
    bool disableInteraction = false;
    // What holds `disableInteraction`: an unlock under way (until it is abandoned), and whoever sets
    // it through its setter (the quick note's card). The field is either, so an unlock abandoned
    // under a card still up leaves the lock screen beneath it untouchable.
    bool interactionHeldForUnlock = false, interactionHeldBySetter = false;
    bool shouldShowTrack = false;
    runtime::Ref<uikit::View> rightSideView, leftSideView;
    runtime::Ref<uikit::View> popupView;
    runtime::Ref<uikit::ImageView> trackSlider;
    runtime::WeakRef<uikit::View> currentlySelectedIcon;
    runtime::Ref<uikit::ImageView> lockBadge; // over the selected icon while it will ask for the passcode
    foundation::Value setApps, setPopupApps;
    std::vector<runtime::Ref<uikit::View>> popupIcons;
    runtime::WeakRef<uikit::View> selectedCell;
    runtime::WeakRef<runtime::Object> omWindow; // the alert window (a host class)
    foundation::Value ombrelSettings;
    runtime::Ref<uikit::View> brightnessView;
    Point popupPoint;
    Point trackCenter;

    // Operations (registered under the same names; other code sends them through the runtime).
    void initialize();
    void enableSleep(bool);
    void prepareForUnlock();
    void prepareForRelock();
    void holdInteraction(bool bySetter, bool hold);

    // The track.
    Rect trackRestFrame(Float trackSize) const;
    // `kTrackSideMargin` as the lock buttons and the ends of the thumb's travel use it: never so
    // wide that the buttons (kIconSize square) would pass the middle of the view and cross.
    Float sideMargin() const;
    void createTrack(bool stayHidden);
    void resetTrack(bool stayHidden);
    void hideTrack();
    void showTrack();
    Point trackPoint(Point) const;
    void trackEnabled();
    void trackDisabled();

    // The app slot table.
    void setupAppDictionaries();

    // The icons: lock buttons, icon row, folder row.
    void createIcons();
    void iconAtPoint(Point);
    void selectIconAtPoint(uikit::View*);
    void deselectIcon();
    void focusIcon(uikit::View*);
    void unfocusIcon(uikit::View*);
    void showFolderAppsAtPoint(Point);
    void popupAtPoint(Point);
    void closePopupWithIcons(std::vector<runtime::Ref<uikit::View>>, Point);
    void animateIconsIn();
    void animateIconsOut();
    void rainDownIcons();
    // The lock badge (LockBadge.cpp): shown at the corner of an icon the thumb is over when that icon
    // will ask for the passcode, taken away with the selection.
    bool lockBadgeApplies(std::int32_t tag) const;
    void showLockBadgeForIcon(uikit::View*);
    void hideLockBadge();
    // Whether a view's tag is one of the icon tags (lock buttons, row and folder applications, folder).
    bool isIconTag(std::int32_t) const;

    // The side views: plug-in settings, loading, parking and theming; reveal, hide and where a
    // panel stands.
    void setSideViewSettings();
    void setupSideViews();
    runtime::Ref<uikit::View> loadSideViewWithIdentifier(const std::string& identifier);
    runtime::Ref<uikit::View> createSideView(SideViewEdge);
    uikit::View* sideView(SideViewEdge) const;
    void revealSideView(SideViewEdge);
    void hideSideView(SideViewEdge);
    bool sideViewOpen(SideViewEdge) const;
    bool sideViewShowing(SideViewEdge) const;

    // Each file of operations registers its own methods on the class being built.
    static void addTrackMethods(runtime::ClassBuilder&);
    static void addSlotMethods(runtime::ClassBuilder&);
    static void addIconMethods(runtime::ClassBuilder&);
    static void addSelectionMethods(runtime::ClassBuilder&);
    static void addLockBadgeMethods(runtime::ClassBuilder&);
    static void addFolderMethods(runtime::ClassBuilder&);
    static void addAnimationMethods(runtime::ClassBuilder&);
    static void addSideViewLoadingMethods(runtime::ClassBuilder&);
    static void addSideViewMotionMethods(runtime::ClassBuilder&);
    static void addStatusBarMethods(runtime::ClassBuilder&);
    static void addLockedActionMethods(runtime::ClassBuilder&);

protected:
    ~OmbrelView() override;

private:
    void slideSideView(SideViewEdge, bool in, const char* didName);
};

// The lock view of the process state; nothing between locks.
OmbrelView* currentLockView();

} // namespace ombrel
