// The other stock elements of the lock screen: the wallpaper kept opaque and the battery
// reflection dropped when the charging view is turned off or bare, the assistant's bottom bar
// without height when the stock slider bar is gone, the passcode keypad kept away while a note or
// a sheet is open (and the track hidden under it otherwise), and the lock-screen plug-ins: the
// artwork laid out for the flat header, another stock plug-in switched off.
#include "appearance/Appearance.h"
#include "core/AppearanceServices.h"
#include "core/HookPoints.h"
#include "core/ProcessState.h"
#include "core/SystemSelectors.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

namespace ombrel {

using namespace hooks;

namespace {

// The reflection's place under the artwork, above which the artwork sits in the flat header.
constexpr Float kArtworkLift = 20;

void wallpaperSetAlpha(Object* self, Sel cmd, Float alpha)
{
    if (processState().lockScreen) {
        foundation::Value settings = loadSettings();
        if (settingBool(settings, "enabled") && (settingBool(settings, "kDisableChargingViewBackground") || settingBool(settings, "kDisableChargingView")))
            alpha = 1;
    }
    SBWallpaperView_setAlpha.callPrevious(self, cmd, alpha);
}

void reflectionSetImage(Object* self, Sel cmd, Object* image)
{
    foundation::Value settings = loadSettings();
    if (settingBool(settings, "kDisableChargingViewBackground") && settingBool(settings, "enabled")) {
        SBBatteryReflectionView_setImage.callPrevious(self, cmd, uikit::Image::blank({ 0, 0 }).get());
        return;
    }
    SBBatteryReflectionView_setImage.callPrevious(self, cmd, image);
}

Object* assistantInitWithFrame(Object* self, Sel cmd, Rect frame)
{
    foundation::Value settings = loadSettings();
    if (settingBool(settings, "enabled") && settingBool(settings, "kLockBarDisabled"))
        frame.size.height = 0;
    return SBAssistantAwayBottomView_initWithFrame.callPrevious(self, cmd, frame);
}

void setShowingDeviceLock(Object* self, Sel cmd, bool show, bool animated)
{
    ProcessState& state = processState();
    if (show && state.lockScreen && settingBool(loadSettings(), "enabled")) {
        // A quick note or a social sheet is open: its keyboard is in use, the keypad stays away.
        if (state.responderGuard) {
            SBSlidingAlertDisplay_setShowingDeviceLock.callPrevious(self, cmd, false, animated);
            return;
        }
        Object* lockView = state.lockView.get();
        runtime::send(lockView, lockViewSelectors().setShouldShowTrack, false);
        runtime::send(lockView, lockViewSelectors().hideTrack);
    }
    SBSlidingAlertDisplay_setShowingDeviceLock.callPrevious(self, cmd, show, animated);
}

Float statusBarBottom()
{
    Rect frame = runtime::send<Rect>(processState().statusBar.get(), viewMessages().frame);
    return frame.origin.y + frame.size.height;
}

void layOutArtwork(Object* plugin, const foundation::Value& settings)
{
    static const Sel viewSel("view");
    uikit::View* view = uikit::asView(runtime::send<Object*>(plugin, viewSel));
    if (!view)
        return;
    if (settingBool(settings, "kArtworkViewDisabled"))
        view->setHidden(true);
    else if (settingBool(settings, "kArtworkBackgroundDisabled"))
        view->setBackgroundColor(uikit::Color::clearColor());
    if (!settingBool(settings, "kDateHeaderFlat"))
        return;
    Float bottom = statusBarBottom();
    Float y = (settingBool(settings, "kDateHeaderDisabled") ? bottom : processState().topBarHeight + bottom) - kArtworkLift;
    auto subviews = view->subviews();
    for (const auto& subview : subviews) {
        if (services::isKindOfHostClass(subview.get(), "NowPlayingReflectionView"))
            subview->setHidden(true);
        if (dynamic_cast<uikit::ImageView*>(subview.get())) {
            Rect frame = subview->frame();
            frame.origin.y = y;
            subview->setFrame(frame);
        }
    }
}

void pluginViewWillAppear(Object* self, Sel cmd, bool animated)
{
    foundation::Value settings = loadSettings();
    if (settingBool(settings, "enabled")) {
        if (services::isKindOfHostClass(self, "NowPlayingArtPluginController"))
            layOutArtwork(self, settings);
        else if (services::isKindOfHostClass(self, "RCLockScreenController"))
            services::disablePlugin(self);
    }
    SBAwayViewPluginController_viewWillAppear.callPrevious(self, cmd, animated);
}

} // namespace

std::vector<HookEntry> lockScreenElementHooks()
{
    return {
        replace<&SBWallpaperView_setAlpha>(&wallpaperSetAlpha),
        replace<&SBBatteryReflectionView_setImage>(&reflectionSetImage),
        replace<&SBAssistantAwayBottomView_initWithFrame>(&assistantInitWithFrame),
        replace<&SBSlidingAlertDisplay_setShowingDeviceLock>(&setShowingDeviceLock),
        replace<&SBAwayViewPluginController_viewWillAppear>(&pluginViewWillAppear),
    };
}

} // namespace ombrel
