/*
 * Implements the plug-in controller classes and the two factories. make allocates the named
 * runtime class and gives it a fresh, non-interactive plain view of the frame; the factories then
 * fill that view. viewWillAppear: and disable share the visible and disabled flags: once disabled,
 * a plug-in never becomes visible again and its view leaves its superview. Each class is
 * registered only when wanted, and the subclasses only when the base class can be found.
 */
#include "host/lockscreen/Plugins.h"
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"

#include <algorithm>

namespace host {

using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

PluginController* me(Object* self) { return static_cast<PluginController*>(self); }

Object* pluginView(Object* self, Sel) { return me(self)->view.get(); }

void viewWillAppear(Object* self, Sel, bool)
{
    PluginController* c = me(self);
    // A second call records no second trace; a disabled plug-in stays invisible.
    if (c->disabled || c->visible)
        return;
    c->visible = true;
    Trace::shared().record("pluginShown", { { "plugin", c->isa()->name() } });
}

void disable(Object* self, Sel)
{
    PluginController* c = me(self);
    if (c->disabled)
        return;
    c->disabled = true;
    // Cleared as well, so shown() stays false even if the view is added back somewhere.
    c->visible = false;
    if (c->view)
        c->view->removeFromSuperview();
    Trace::shared().record("pluginDisabled", { { "plugin", c->isa()->name() } });
}

runtime::Ref<PluginController> make(const char* className, Rect frame)
{
    runtime::Class* cls = runtime::lookUpClass(className);
    if (!cls)
        return nullptr;
    runtime::Ref<Object> made = runtime::alloc(cls);
    // The cast relies on the class making PluginController instances, as registerPluginClasses
    // sets up.
    runtime::Ref<PluginController> c(static_cast<PluginController*>(made.get()));
    c->view = uikit::View::make("UIView", frame);
    // Touches on the plug-in's view pass through to what lies under it.
    c->view->setUserInteractionEnabled(false);
    return c;
}

} // namespace

// All four must hold: visible alone is not enough once the view was removed or hidden.
bool PluginController::shown() const { return visible && view && view->superview() && !view->isHidden(); }

void registerPluginClasses()
{
    if (wanted("SBAwayViewPluginController"))
        runtime::ClassBuilder("SBAwayViewPluginController", "NSObject")
            .instancesOf<PluginController>()
            .method("view", &pluginView)
            .method("viewWillAppear:", &viewWillAppear)
            .registerClass();
    // The subclasses need the base class; when it was neither wanted nor registered elsewhere,
    // none of them is registered.
    if (!runtime::lookUpClass("SBAwayViewPluginController"))
        return;
    if (wanted("NowPlayingArtPluginController"))
        runtime::ClassBuilder("NowPlayingArtPluginController", "SBAwayViewPluginController").instancesOf<PluginController>().registerClass();
    if (wanted("NowPlayingReflectionView"))
        runtime::ClassBuilder("NowPlayingReflectionView", "UIImageView").instancesOf<uikit::ImageView>().registerClass();
    if (wanted("RCLockScreenController"))
        runtime::ClassBuilder("RCLockScreenController", "SBAwayViewPluginController")
            .instancesOf<PluginController>()
            .method("disable", &disable)
            .registerClass();
}

// The artwork centred in the room the view has, its reflection right under it.
runtime::Ref<PluginController> makeNowPlayingPlugin(Rect frame)
{
    runtime::Ref<PluginController> c = make("NowPlayingArtPluginController", frame);
    if (!c)
        return nullptr;
    c->view->setBackgroundColor(uikit::Color::make(0, 0, 0, 0.6f).get()); // the player's dark backdrop
    // The artwork is square, 80 narrower than the view and 60 shorter at most, never negative. For
    // a 320 by 200 frame: side = min(240, 140) = 140, x = 90, and the reflection covers y 148 to
    // 188.
    const float w = frame.size.width, side = std::max(0.f, std::min(w - 80, frame.size.height - 60));
    const float x = (w - side) / 2, top = 8;
    auto artwork = uikit::ImageView::make(quartz::makeRect(x, top, side, side));
    artwork->setImage(uikit::Image::named("AlbumArtwork").get());
    c->view->addSubview(artwork);
    // When the reflection class is missing the view holds only the artwork.
    if (auto reflection = uikit::View::make("NowPlayingReflectionView", quartz::makeRect(x, top + side, side, 40))) {
        static_cast<uikit::ImageView*>(reflection.get())->setImage(uikit::Image::named("AlbumReflection").get());
        c->view->addSubview(reflection);
    }
    return c;
}

runtime::Ref<PluginController> makeRemotePlugin(Rect frame)
{
    runtime::Ref<PluginController> c = make("RCLockScreenController", frame);
    // Only a translucent blue colour; the strip gets no subviews.
    if (c)
        c->view->setBackgroundColor(uikit::Color::make(0.1f, 0.35f, 0.75f, 0.85f).get());
    return c;
}

} // namespace host
