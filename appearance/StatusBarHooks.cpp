// The status bar and the top bar made to fit the lock view: the first status bar is remembered so
// that the lock view can move it; while the lock screen is up the status bar keeps one style and,
// when asked, no background; the top bar loses its background and shadow and moves up into the
// place of a hidden status bar.
#include "appearance/Appearance.h"
#include "core/AppearanceServices.h"
#include "core/HookPoints.h"
#include "core/ProcessState.h"
#include "core/SystemSelectors.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include <map>
#include <utility>

namespace ombrel {

using namespace hooks;

namespace {

// The black translucent style: the lock screen's whatever was asked for.
constexpr std::int32_t kLockScreenStatusBarStyle = 1;

Object* initWithFrame(Object* self, Sel cmd, Rect frame)
{
    ProcessState& state = processState();
    // Remembered when its initialiser starts, never replaced: the screen's status bar is the first.
    if (!state.statusBar && !state.statusBarCaptured) {
        state.statusBar = self;
        state.statusBarCaptured = true;
    }
    return UIStatusBar_initWithFrame.callPrevious(self, cmd, frame);
}

void crossfadeToNewBackgroundView(Object* self, Sel cmd)
{
    if (processState().lockScreen) {
        foundation::Value settings = loadSettings();
        if (settingBool(settings, "enabled") && settingBool(settings, "kHideStatusBarBackground"))
            return;
    }
    UIStatusBar_crossfadeToNewBackgroundView.callPrevious(self, cmd);
}

void requestStyle(Object* self, Sel cmd, std::int32_t style, Object* parameters)
{
    if (processState().lockScreen && settingBool(loadSettings(), "enabled"))
        style = kLockScreenStatusBarStyle;
    UIStatusBar_requestStyle.callPrevious(self, cmd, style, parameters);
}

// The class method answers an image without handing it over, as the stock's does: the image of each
// size (the width of the screen, the height of the bar with or without the music controls) is kept
// for the process.
Object* keptTopBarImage()
{
    // Never destroyed, as the process state: nothing is released at exit into a runtime already gone.
    static auto* kept = new std::map<std::pair<Float, Float>, runtime::Ref<uikit::Image>>;
    runtime::Ref<uikit::Image> image = services::topBarImage();
    runtime::Ref<uikit::Image>& slot = (*kept)[{ image->size().width, image->size().height }];
    if (!slot)
        slot = std::move(image);
    return slot.get();
}

Object* shadowImage(Object* self, Sel cmd)
{
    if (processState().lockScreen) {
        foundation::Value settings = loadSettings();
        if (settingBool(settings, "enabled") && (settingBool(settings, "kDateHeaderDisabled") || settingBool(settings, "kHideDateHeaderBackground")))
            return keptTopBarImage();
    }
    return TPLCDBar_shadowImage.callPrevious(self, cmd);
}

// A top bar of the lock screen: in the stock lock view, or anywhere while the lock screen is up.
// Other LCD bars of the system keep their stock behaviour.
bool onLockScreen(Object* bar)
{
    if (processState().lockScreen)
        return true;
    uikit::View* view = uikit::asView(bar);
    return view && services::isKindOfHostClass(view->superview(), "SBAwayView");
}

// The settings when the replacements act on this bar; nothing when they leave it alone.
std::optional<foundation::Value> restyling(Object* bar)
{
    if (!onLockScreen(bar))
        return std::nullopt;
    foundation::Value settings = loadSettings();
    if (!settingBool(settings, "enabled"))
        return std::nullopt;
    return settings;
}

bool flatOrBare(const foundation::Value& settings)
{
    return settingBool(settings, "kDateHeaderFlat") || settingBool(settings, "kHideDateHeaderBackground");
}

void setImage(Object* self, Sel cmd, Object* image)
{
    auto settings = restyling(self);
    if (settings && flatOrBare(*settings)) {
        TPLCDBar_setImage.callPrevious(self, cmd, services::topBarImage().get());
        return;
    }
    TPLCDBar_setImage.callPrevious(self, cmd, image);
}

void setAlpha(Object* self, Sel cmd, Float alpha)
{
    auto settings = restyling(self);
    TPLCDBar_setAlpha.callPrevious(self, cmd, settings && flatOrBare(*settings) ? Float(1) : alpha);
}

void setFrame(Object* self, Sel cmd, Rect frame)
{
    auto settings = restyling(self);
    if (settings && frame.origin.y > 0 && settingBool(*settings, "kHideStatusBar"))
        frame.origin.y -= runtime::send<Rect>(processState().statusBar.get(), viewMessages().frame).size.height;
    TPLCDBar_setFrame.callPrevious(self, cmd, frame);
}

} // namespace

std::vector<HookEntry> statusBarHooks()
{
    return {
        replace<&UIStatusBar_initWithFrame>(&initWithFrame),
        replace<&UIStatusBar_crossfadeToNewBackgroundView>(&crossfadeToNewBackgroundView),
        replace<&UIStatusBar_requestStyle>(&requestStyle),
        replace<&TPLCDBar_shadowImage>(&shadowImage),
        replace<&TPLCDBar_setImage>(&setImage),
        replace<&TPLCDBar_setAlpha>(&setAlpha),
        replace<&TPLCDBar_setFrame>(&setFrame),
    };
}

} // namespace ombrel
