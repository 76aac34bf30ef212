#pragma once
// The stock lock screen's plug-ins. "SBAwayViewPluginController" (NSObject): "view" Object*() and
// "viewWillAppear:" void(bool), which shows the plug-in (trace `pluginShown` {plugin: its class})
// unless it was disabled. Its subclasses override neither:
// - "NowPlayingArtPluginController": the music player's, while the media controls show. Its view
//   (a dark translucent backdrop between the top bar and the slider) holds the album artwork (a "UIImageView", "AlbumArtwork") and, under it, a
//   "NowPlayingReflectionView" (an image view, "AlbumReflection").
// - "RCLockScreenController": another stock plug-in, a strip under the top bar; "disable" void()
//   switches it off for good (its view leaves the lock screen; trace `pluginDisabled` {plugin}).

#include "platform/uikit/View.h"

namespace host {

class PluginController : public runtime::Object {
public:
    runtime::Ref<uikit::View> view;
    bool visible = false;  // "viewWillAppear:" ran on it, not disabled
    bool disabled = false; // "disable"

    // Shown on screen: visible, its view in a superview and not hidden.
    bool shown() const;
};

void registerPluginClasses();

// A plug-in controller of that class whose view has the frame; nothing when the class is missing.
runtime::Ref<PluginController> makeNowPlayingPlugin(quartz::Rect frame);
runtime::Ref<PluginController> makeRemotePlugin(quartz::Rect frame);

inline constexpr float kRemotePluginHeight = 44;

} // namespace host
