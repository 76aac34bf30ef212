#pragma once
// The other stock lock-screen classes: the wallpaper ("SBWallpaperView", an image view with its
// own "setAlpha:" void(Float)), the charging view ("SBBatteryReflectionView", own "setImage:"), the
// assistant's bar ("SBAssistantAwayBottomView", own "initWithFrame:"), the plug-ins
// (`Plugins.h`) and the camera preview. What the lock view does with them: `AwayElements.h`.

#include "platform/uikit/View.h"

namespace host {

void registerLockScreenExtras();

} // namespace host
