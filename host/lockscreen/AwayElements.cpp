/*
 * Lays out and toggles the parts of the lock view. barBottom reads the top bar's current frame, so
 * roomUnderBar and everything below it follow wherever the bar stands; with no bar it falls back
 * to kStatusBarHeight + kTopBarHeight. placeTopBar resizes the bar and date view, then moves the
 * shadow, bulletin list, plug-ins and charging view to the bar's bottom. showMediaControls calls
 * placeTopBar when the bar's height changes. Plug-ins and the charging view go below the bar in
 * z-order.
 */
#include "host/lockscreen/AwayElements.h"
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/lockscreen/Plugins.h"
#include "host/statusbar/StatusBar.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/ImageView.h"

namespace host {

using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

// The bottom edge of the top bar as it stands: everything under the bar hangs from it.
float barBottom(AwayView& v) { return v.topBar ? quartz::maxY(v.topBar->frame()) : kStatusBarHeight + kTopBarHeight; }

// Changes only the y origin, keeping x and size; a null view is skipped.
void moveTo(uikit::View* view, float y)
{
    if (!view)
        return;
    Rect f = view->frame();
    f.origin.y = y;
    view->setFrame(f);
}

// Plug-ins go under the top bar, so the bar and its shadow stay in front of them.
void addUnderTopBar(AwayView& v, uikit::View* view)
{
    // insertSubviewBelow needs the bar as a sibling, so with no bar, or a bar moved to another
    // superview, the view is added on top instead.
    if (v.topBar && v.topBar->superview() == &v)
        v.insertSubviewBelow(view, v.topBar);
    else
        v.addSubview(view);
}

// The room between the top bar and the slider bar.
Rect roomUnderBar(AwayView& v)
{
    // The height is h − top − kLockBarHeight, clamped to 0 when the bar's bottom sits so low that
    // the result would be negative.
    const float w = v.bounds().size.width, h = v.bounds().size.height, top = barBottom(v);
    return quartz::makeRect(0, top, w, std::max(0.f, h - top - kLockBarHeight));
}

} // namespace

void placeTopBar(AwayView& v, float height)
{
    const float w = v.bounds().size.width;
    // The bar's frame is set before roomUnderBar is read, so the room already reflects the new
    // height. The date view is placed at the origin because it lives inside the bar.
    if (v.topBar)
        v.topBar->setFrame(quartz::makeRect(0, kStatusBarHeight, w, height));
    if (v.dateView)
        v.dateView->setFrame(quartz::makeRect(0, 0, w, height));
    const Rect room = roomUnderBar(v);
    moveTo(v.topBarShadow.get(), room.origin.y);
    static const Sel view("view");
    // The bulletin list takes the whole room; the other elements only get their y moved.
    if (auto* list = static_cast<uikit::View*>(runtime::send<Object*>(v.bulletinController, view)))
        list->setFrame(room);
    for (auto* plugin : { v.pluginController.get(), v.remotePlugin.get() })
        if (plugin)
            moveTo(static_cast<PluginController*>(plugin)->view.get(), room.origin.y);
    moveTo(v.chargingView.get(), room.origin.y + kChargingViewGap);
}

void showMediaControls(AwayView& v, bool showing, bool animated)
{
    // Whether a now-playing controller exists stands for whether controls show. If
    // makeNowPlayingPlugin returns null, the slot stays null and a later call asking to show tries
    // again.
    if (showing == bool(v.pluginController))
        return;
    static const Sel showControls("setIsShowingControls:"), viewWillAppear("viewWillAppear:"), setAlpha("setAlpha:");
    if (animated && v.topBar)
        runtime::send(v.topBar, setAlpha, quartz::Float(0));
    // Relayout comes before the plug-in is made, so the plug-in's frame uses the room under the
    // resized bar. When animated, the bar is faded to 0 first and back to 1 afterwards.
    placeTopBar(v, showing ? kTopBarHeightWithControls : kTopBarHeight);
    runtime::send(v.dateView, showControls, showing);
    if (showing) {
        runtime::Ref<PluginController> plugin = makeNowPlayingPlugin(roomUnderBar(v));
        v.pluginController = plugin;
        if (plugin) {
            addUnderTopBar(v, plugin->view);
            runtime::send(plugin, viewWillAppear, true);
        }
    } else {
        if (auto* plugin = static_cast<PluginController*>(v.pluginController.get()); plugin && plugin->view)
            plugin->view->removeFromSuperview();
        v.pluginController = nullptr;
    }
    if (animated && v.topBar) {
        runtime::Ref<uikit::View> bar = v.topBar;
        uikit::View::animate(kTopBarFadeDuration, [&] { runtime::send(bar, setAlpha, quartz::Float(1)); });
    }
    Trace::shared().record(showing ? "mediaControlsShown" : "mediaControlsHidden");
}

void showChargingView(AwayView& v, bool showing)
{
    static const Sel shouldShow("shouldShowChargingView"), setImage("setImage:"), setAlpha("setAlpha:");
    // Showing also stops when the lock view's "shouldShowChargingView", sent through the runtime,
    // answers NO.
    if (showing == bool(v.chargingView) || (showing && !runtime::send<bool>(&v, shouldShow)))
        return;
    if (showing) {
        const Rect room = roomUnderBar(v);
        v.chargingView = uikit::View::make("SBBatteryReflectionView",
            quartz::makeRect(0, room.origin.y + kChargingViewGap, room.size.width, kChargingViewHeight));
        // When the view cannot be made, the wallpaper keeps its alpha and nothing is traced.
        if (!v.chargingView)
            return;
        v.chargingView->setUserInteractionEnabled(false);
        runtime::send(v.chargingView, setImage, uikit::Image::named("BatteryReflection").get());
        addUnderTopBar(v, v.chargingView);
    } else {
        v.chargingView->removeFromSuperview();
        v.chargingView = nullptr;
    }
    runtime::send(v.wallpaper, setAlpha, showing ? quartz::Float(kChargingWallpaperAlpha) : quartz::Float(1));
    Trace::shared().record(showing ? "chargingViewShown" : "chargingViewHidden");
}

void showRemotePlugin(AwayView& v, bool showing)
{
    if (showing == bool(v.remotePlugin))
        return;
    if (!showing) {
        auto* plugin = static_cast<PluginController*>(v.remotePlugin.get());
        // shown() is read before the view leaves, so the trace depends on whether the plug-in was
        // showing up to that moment.
        const bool wasShown = plugin->shown();
        if (plugin->view)
            plugin->view->removeFromSuperview();
        if (wasShown)
            Trace::shared().record("pluginHidden", { { "plugin", plugin->isa()->name() } });
        v.remotePlugin = nullptr;
        return;
    }
    const Rect room = roomUnderBar(v);
    // Only kRemotePluginHeight high at the top of the room, not the whole room. When none is made,
    // remotePlugin stays null.
    runtime::Ref<PluginController> plugin = makeRemotePlugin(quartz::makeRect(0, room.origin.y, room.size.width, kRemotePluginHeight));
    if (!plugin)
        return;
    v.remotePlugin = plugin;
    addUnderTopBar(v, plugin->view);
    static const Sel viewWillAppear("viewWillAppear:");
    runtime::send(plugin, viewWillAppear, true);
}

void showAssistant(AwayView& v, bool showing)
{
    if (showing == bool(v.assistantView))
        return;
    static const Sel willAppear("noteAssistantWillAppear"), didHide("noteAssistantDidHide");
    if (showing) {
        const Rect b = v.bounds();
        v.assistantView = uikit::View::make("SBAssistantAwayBottomView",
            quartz::makeRect(0, b.size.height - kAssistantBarHeight, b.size.width, kAssistantBarHeight));
        if (v.assistantView)
            v.addSubview(v.assistantView);
        runtime::send(&v, willAppear);
    } else {
        // The view is removed before "noteAssistantDidHide", which in the stock view restores the
        // slider's alpha.
        v.assistantView->removeFromSuperview();
        v.assistantView = nullptr;
        runtime::send(&v, didHide);
    }
    Trace::shared().record(showing ? "assistantShown" : "assistantHidden");
}

} // namespace host
