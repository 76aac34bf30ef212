#pragma once
// What the stock lock view ("SBAwayView") lays out and shows besides its wallpaper and slider,
// each reached through the runtime so the loaded system's replacements run:
//
// - Top bar: at the status bar's height (kStatusBarHeight), kTopBarHeight high, or
//   kTopBarHeightWithControls while the media controls show, placed with "setFrame:"; the date
//   view fills it, and the bar's shadow, the bulletin list, the plug-ins and the charging view
//   follow the bar's bottom edge as the bar reports it (a replacement may move the bar).
// - Media controls (the away controller's "isShowingMediaControls"): the bar grows, the date view
//   gets "setIsShowingControls:" YES (the now-playing labels), a "NowPlayingArtPluginController"
//   is made, its view put under the bar and sent "viewWillAppear:" YES. Run-time changes fade the
//   bar in with "setAlpha:". Off: all reversed. Trace `mediaControlsShown` / `mediaControlsHidden`.
// - Charging view: only when the lock view's "shouldShowChargingView" answers YES; an
//   "SBBatteryReflectionView" given "BatteryReflection" with "setImage:", the wallpaper dimmed
//   to kChargingWallpaperAlpha with "setAlpha:" (back to 1 when it goes). Trace
//   `chargingViewShown` / `chargingViewHidden`.
// - The other plug-in ("RCLockScreenController"), under the bar, sent "viewWillAppear:" YES once
//   its view is in place. Off: its view leaves; trace `pluginHidden` {plugin} when it showed.
// - The voice assistant's bar: an "SBAssistantAwayBottomView" made with "initWithFrame:" (full
//   width, kAssistantBarHeight at the bottom), then "noteAssistantWillAppear"; when it goes,
//   removed, then "noteAssistantDidHide". Trace `assistantShown` / `assistantHidden`.
//
// Each call with the element already in the wanted state does nothing.

#include "host/lockscreen/AwayView.h"

namespace host {

void placeTopBar(AwayView&, float height);
void showMediaControls(AwayView&, bool showing, bool animated);
void showChargingView(AwayView&, bool showing);
void showRemotePlugin(AwayView&, bool showing);
void showAssistant(AwayView&, bool showing);

inline constexpr float kChargingWallpaperAlpha = 0.5f;
inline constexpr float kAssistantBarHeight = 96;
inline constexpr double kTopBarFadeDuration = 0.3;

} // namespace host
