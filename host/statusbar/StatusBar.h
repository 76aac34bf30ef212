#pragma once
// "UIStatusBar": the strip at the top of the screen, made once at boot with "initWithFrame:" in
// its own window above the alerts. "requestStyle:animationParameters:" void(std::int32_t, Object*)
// asks for a style (0 default grey, 1 black translucent, 2 black opaque: the lock screen's; the
// home screen asks for 0 again), records it (trace `statusBarStyleChanged` {style} when it
// changes) and crossfades to the style's background with "_crossfadeToNewBackgroundView" void(),
// sent through the runtime. "style" std::int32_t().
//
// The background is a view of its own under the time and battery: "setBackgroundAlpha:"
// void(Float) / "backgroundAlpha" Float() are its alpha (a crossfade fades the new one in up to
// it). The bar's own "setBackgroundColor:" (UIView's) shows where the background is transparent;
// "setHidden:" and "setFrame:" are UIView's.
//
// The time shows unless the away controller's "shouldShowLockStatusBarTime" answers NO while the
// lock screen is up. The battery (always full, with its percentage) shows at the right end.

#include "platform/uikit/ImageView.h"

namespace host {

inline constexpr std::int32_t kStatusBarStyleDefault = 0;
inline constexpr std::int32_t kStatusBarStyleBlackTranslucent = 1;
inline constexpr std::int32_t kStatusBarStyleBlackOpaque = 2;
inline constexpr double kStatusBarCrossfadeDuration = 0.25;

class StatusBar : public uikit::View {
public:
    static void registerClass();

    std::int32_t style = kStatusBarStyleDefault;
    std::int32_t backgroundStyle = kStatusBarStyleDefault; // the style the background shows after the crossfade
    quartz::Float backgroundAlpha = 1;
    runtime::Ref<uikit::ImageView> background;
    runtime::Ref<uikit::View> timeLabel;
};

inline constexpr float kStatusBarHeight = 20;

} // namespace host
