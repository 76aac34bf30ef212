/*
 * Copies what the status bar and the shared lock view show into plain records of decimals, strings
 * and flags for the device state. describeLockScreen always rewrites the status bar entry, but
 * fills lockScreen only while AwayController has a shared instance with a lock view. Each part of
 * the lock view is read only when present, so a missing part leaves its field at the default.
 * Plug-ins are listed by class name.
 */
#include "host/lockscreen/LockScreenLook.h"
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/lockscreen/AwayController.h"
#include "host/lockscreen/Plugins.h"
#include "host/statusbar/StatusBar.h"
#include "platform/runtime/Runtime.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

namespace host {

namespace {

Frame frameOf(const uikit::View& v)
{
    quartz::Rect r = v.frame();
    return { decimal(r.origin.x), decimal(r.origin.y), decimal(r.size.width), decimal(r.size.height) };
}

Colour colourOf(const uikit::Color& c) { return { decimal(c.red), decimal(c.green), decimal(c.blue), decimal(c.alpha) }; }

// Empty when the view is not an image view or holds no image.
std::string imageName(uikit::View* v)
{
    auto* imageView = dynamic_cast<uikit::ImageView*>(v);
    uikit::Image* image = imageView ? imageView->image() : nullptr;
    return image ? image->name() : std::string();
}

std::optional<StatusBarLook> statusBarLook()
{
    // A status bar of another class gives no look at all, as does none.
    auto* bar = dynamic_cast<StatusBar*>(springBoard().statusBar.get());
    if (!bar)
        return std::nullopt;
    StatusBarLook look;
    look.style = bar->style;
    look.frame = frameOf(*bar);
    look.hidden = bar->isHidden();
    look.backgroundAlpha = decimal(bar->backgroundAlpha);
    // A clear colour shows nothing: it reads as none, as a bar that never had one.
    if (uikit::Color* colour = bar->backgroundColor(); colour && colour->alpha > 0)
        look.backgroundColor = colourOf(*colour);
    return look;
}

TopBarLook topBarLook(AwayView& v)
{
    TopBarLook look;
    look.frame = frameOf(*v.topBar);
    look.alpha = decimal(v.topBar->alpha());
    look.hidden = v.topBar->isHidden();
    look.image = imageName(v.topBar.get());
    // Without a date view the labels list stays empty.
    if (!v.dateView)
        return look;
    // Only direct label subviews count, in subview order; font and colour stay unset for a label
    // that has none.
    for (const auto& subview : v.dateView->subviews()) {
        auto* label = dynamic_cast<uikit::Label*>(subview.get());
        if (!label)
            continue;
        LabelLook l;
        l.text = label->text();
        if (uikit::Font* font = label->font()) {
            l.font = font->name;
            l.size = decimal(font->pointSize);
        }
        if (uikit::Color* colour = label->textColor())
            l.colour = colourOf(*colour);
        l.frame = frameOf(*label);
        l.hidden = label->isHidden();
        l.alpha = decimal(label->alpha());
        look.labels.push_back(std::move(l));
    }
    return look;
}

LockScreenLook lockScreenLook(AwayView& v)
{
    LockScreenLook look;
    if (v.topBar)
        look.topBar = topBarLook(v);
    if (v.wallpaper)
        look.wallpaperAlpha = decimal(v.wallpaper->alpha());
    if (v.chargingView) {
        look.chargingView = frameOf(*v.chargingView);
        look.chargingImage = imageName(v.chargingView.get());
    }
    if (v.assistantView)
        look.assistantBar = frameOf(*v.assistantView);
    // Plug-ins in drawing order, as their views lie in the lock view.
    for (const auto& subview : v.subviews())
        for (auto* object : { v.pluginController.get(), v.remotePlugin.get() })
            if (auto* plugin = static_cast<PluginController*>(object); plugin && plugin->view.get() == subview.get() && plugin->shown())
                look.plugins.push_back(plugin->isa()->name());
    return look;
}

} // namespace

void describeLockScreen(DeviceState& s)
{
    // Assigned even when nullopt, so an earlier status bar look in s is cleared.
    s.statusBar = statusBarLook();
    AwayController* c = AwayController::shared();
    // Without a controller or lock view, s.lockScreen keeps whatever it held before.
    if (c && c->awayView)
        s.lockScreen = lockScreenLook(*c->awayView);
}

} // namespace host
