// The status bar while the lock view is up: coloured like the flat date header, without its
// background, or slid out of sight; and put back plain when the lock view goes. Both act on the
// status bar captured when the process made it, and on nothing when there is none.
#include "core/AppearanceServices.h"
#include "core/ProcessState.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/uikit/Color.h"
#include "settings/SettingsValues.h"
#include "settings/ThemeColor.h"

namespace ombrel {

namespace {

using runtime::Object;
using runtime::Sel;

constexpr double kSlideOutDuration = 0.2;

OmbrelView* self_(Object* self) { return static_cast<OmbrelView*>(self); }

void setupStatusBar(Object* self, Sel)
{
    const foundation::Value& settings = self_(self)->ombrelSettings;
    uikit::View* bar = uikit::asView(processState().statusBar.get());
    bool flat = settingBool(settings, "kDateHeaderFlat");
    bool hide = settingBool(settings, "kHideStatusBar");
    bool noBackground = settingBool(settings, "kHideStatusBarBackground");
    if (flat && bar && settingBool(settings, "kThemeStatusBar")) {
        auto color = themeColor(settings, "kDateHeaderTheme", settingReal(settings, "kDateHeaderAlpha"));
        services::setStatusBarBackgroundAlpha(bar, 0);
        if (!noBackground && color)
            bar->setBackgroundColor(uikit::Color::make(Float(color->r), Float(color->g), Float(color->b), Float(color->a)).get());
    }
    // Out of sight wherever it is, at the top of its window too: the top bar moves up into its
    // place, and a status bar left at the top would be drawn over it.
    if (hide && bar && bar->frame().origin.y > -bar->frame().size.height) {
        runtime::Ref<uikit::View> keep(bar);
        Rect target = bar->frame();
        target.origin.y = -target.size.height;
        uikit::View::animate(kSlideOutDuration, [&] { keep->setFrame(target); });
        return;
    }
    if (noBackground && bar)
        services::setStatusBarBackgroundAlpha(bar, 0);
}

void resetStatusBar(Object*, Sel)
{
    uikit::View* bar = uikit::asView(processState().statusBar.get());
    if (!bar)
        return;
    bar->setBackgroundColor(uikit::Color::clearColor());
    services::setStatusBarBackgroundAlpha(bar, 1);
    bar->setHidden(false);
    Rect frame = bar->frame();
    frame.origin.y = 0;
    bar->setFrame(frame);
}

} // namespace

void OmbrelView::addStatusBarMethods(runtime::ClassBuilder& builder)
{
    builder.method(lockViewSelectors().setupStatusBar.name(), &setupStatusBar)
        .method(lockViewSelectors().resetStatusBar.name(), &resetStatusBar);
}

} // namespace ombrel
