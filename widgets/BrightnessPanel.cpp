// The brightness panel: a dark strip with a slider that slides up from the bottom of the stock lock
// view, kept by the lock view (`brightnessView`) while it shows. The dim timer stays stopped while
// a panel exists; the touch router sends `destroyBrightnessView` for the next touch beside the
// slider, which slides the panel out again.
#include "core/HardwareServices.h"
#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Slider.h"
#include "widgets/Widgets.h"

namespace ombrel::widgets {

using runtime::Ref;
using runtime::WeakRef;
using uikit::Float;
using uikit::Rect;

namespace {

constexpr Float kPanelHeight = 50;
constexpr Float kSliderInset = 10, kSliderTop = 15, kSliderHeight = 20;
constexpr double kSlideDuration = 0.3;

bool belowSix() { return processState().systemVersion < 6.0; }

// UISlider's "value", as the panel's slider answers it.
const Sel& sliderValue()
{
    static const Sel s("value");
    return s;
}


// Hidden: just below the stock lock view's bottom edge; shown: its bottom 50 points.
Rect panelFrame(uikit::View* stockView, bool shown)
{
    const Rect f = stockView->frame();
    return quartz::makeRect(0, f.size.height - (shown ? kPanelHeight : 0), f.size.width, kPanelHeight);
}

} // namespace

void activatorBrightness(Object* self, Sel)
{
    OmbrelView* view = currentLockView();
    uikit::View* stockView = uikit::asView(self);
    // Without a lock view nothing would ever take the panel down again.
    if (!view || !stockView || view->brightnessView)
        return;
    services::cancelDimTimer();
    const Float level = belowSix() ? services::currentBacklightLevel() : services::screenBrightness();

    Ref<uikit::View> panel = uikit::View::make(panelFrame(stockView, false));
    panel->setBackgroundColor(uikit::Color::white(0, 0.6f).get());
    view->brightnessView = panel;

    const Float width = panel->frame().size.width;
    Ref<uikit::Slider> slider = uikit::Slider::make(quartz::makeRect(kSliderInset, kSliderTop, width - 2 * kSliderInset, kSliderHeight));
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setValue(level);
    slider->setContinuous(true);
    slider->addTarget(self, stockLockViewSelectors().brightnessChanged, uikit::UIControlEventValueChanged);
    panel->addSubview(slider.get());
    stockView->addSubview(panel.get());

    const Rect shown = panelFrame(stockView, true);
    uikit::View::animate(kSlideDuration, [&] { panel->setFrame(shown); });
}

void brightnessChanged(Object*, Sel, Object* slider)
{
    // A message from nothing would read as brightness 0: the screen would go dark for no one.
    if (!slider)
        return;
    const Float level = runtime::send<Float>(slider, sliderValue());
    if (belowSix())
        services::setBacklightLevelWithoutOverlay(level);
    else
        services::setScreenBrightness(level);
}

void destroyBrightnessView(Object* self, Sel)
{
    services::restartDimTimer();
    OmbrelView* view = currentLockView();
    Ref<uikit::View> panel = view ? view->brightnessView : nullptr;
    uikit::View* stockView = uikit::asView(self);
    if (!panel || !stockView) {
        runtime::send(view, lockViewSelectors().showTrack);
        return;
    }
    const Rect hidden = panelFrame(stockView, false);
    // The slide-out outlives nothing it touches: by its end the lock view may have gone (an
    // unlock) or been replaced, so the track is shown and the reference cleared only on the lock
    // view that held this very panel.
    WeakRef<OmbrelView> owner(view);
    uikit::View::animate(kSlideDuration, [&] { panel->setFrame(hidden); }, [panel, owner](bool) {
        for (const Ref<uikit::View>& sub : std::vector<Ref<uikit::View>>(panel->subviews()))
            sub->removeFromSuperview();
        panel->removeFromSuperview();
        OmbrelView* holder = owner.get();
        if (!holder || holder->brightnessView.get() != panel.get())
            return;
        holder->brightnessView = nullptr;
        runtime::send(holder, lockViewSelectors().showTrack);
    });
}

} // namespace ombrel::widgets
