/*
 * Implements the runtime's UIStatusBar class. initWithFrame: builds a background image view, a
 * time label and a battery as subviews, added back to front in that order.
 * requestStyle:animationParameters: stores the style, sends _crossfadeToNewBackgroundView to
 * repaint and fade in the background, and refreshes the time text and whether it shows. The
 * StatusBar fields carry the state these methods share.
 */
#include "host/SpringBoard.h"
#include "host/statusbar/StatusBar.h"
#include "host/Trace.h"
#include "host/lockscreen/AwayController.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

namespace host {

using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

// Looked up once by name and passed to sendSuper, so initWithFrame: runs the superclass's
// initializer.
runtime::Class* statusBarClass() { static runtime::Class* cls = runtime::lookUpClass("UIStatusBar"); return cls; }
StatusBar* me(Object* self) { return static_cast<StatusBar*>(self); }

runtime::Ref<uikit::View> box(uikit::View& parent, Rect frame, uikit::Color* colour)
{
    auto v = uikit::View::make(frame);
    v->setBackgroundColor(colour);
    parent.addSubview(v.get());
    return v;
}

// The background of a style: the default grey strip (artwork), translucent black, opaque black.
void paintBackground(uikit::ImageView& background, std::int32_t style)
{
    // Only the default style uses artwork, over a grey colour; style 1 is half-transparent black,
    // and any other value is opaque black.
    background.setImage(style == kStatusBarStyleDefault ? uikit::Image::named("StatusBarDefault").get() : nullptr);
    runtime::Ref<uikit::Color> colour = style == kStatusBarStyleDefault ? uikit::Color::make(0.55f, 0.59f, 0.64f, 1)
        : style == kStatusBarStyleBlackTranslucent                      ? uikit::Color::make(0, 0, 0, 0.5f)
                                                                        : uikit::Color::make(0, 0, 0, 1);
    background.setBackgroundColor(colour.get());
}

// The battery at the right end, always full: a white outline with its tip, the charge inside, and
// the percentage before it.
void addBattery(uikit::View& bar, quartz::Size size)
{
    // Laid out from the right end. On a 320 by 20 bar, right is 314 and middle is 10, so the body
    // spans x 290 to 312 and y 5 to 15. The tip spans x 312 to 314 and the percentage label x 244
    // to 286. The two inner boxes, inset by 1 and 2, leave a white outline around a full charge.
    const float right = size.width - 6, middle = size.height / 2;
    auto body = box(bar, quartz::makeRect(right - 24, middle - 5, 22, 10), uikit::Color::whiteColor());
    box(*body, quartz::makeRect(1, 1, 20, 8), uikit::Color::make(0, 0, 0, 0.6f).get());
    box(*body, quartz::makeRect(2, 2, 18, 6), uikit::Color::whiteColor());
    box(bar, quartz::makeRect(right - 2, middle - 2, 2, 4), uikit::Color::whiteColor());
    auto percent = uikit::Label::make(quartz::makeRect(right - 70, 2, 42, size.height - 4));
    percent->setFont(uikit::Font::boldSystemFont(12).get());
    percent->setTextAlignment(2);
    percent->setTextColor(uikit::Color::whiteColor());
    percent->setText("100%");
    bar.addSubview(percent.get());
}

Object* initWithFrame(Object* self, Sel cmd, Rect frame)
{
    Object* made = runtime::sendSuper<Object*>(statusBarClass(), self, cmd, frame);
    StatusBar* bar = me(made);
    if (!bar)
        return nullptr;
    // The bar takes no touches. The background goes in first so it stays behind the time and
    // battery, and it is painted with the default style, since no style has been requested yet.
    bar->setUserInteractionEnabled(false);
    bar->background = uikit::ImageView::make(quartz::makeRect(0, 0, frame.size.width, frame.size.height));
    bar->addSubview(bar->background);
    paintBackground(*bar->background, bar->style);
    auto label = uikit::Label::make(quartz::makeRect(0, 2, frame.size.width, frame.size.height - 4));
    label->setFont(uikit::Font::boldSystemFont(14).get());
    label->setTextAlignment(1);
    label->setTextColor(uikit::Color::whiteColor());
    bar->timeLabel = label;
    bar->addSubview(label);
    addBattery(*bar, frame.size);
    return made;
}

// The new background fades in up to the bar's background alpha, so a bar whose background was
// taken away keeps none.
void crossfadeToNewBackgroundView(Object* self, Sel)
{
    StatusBar* bar = me(self);
    // backgroundStyle takes the new style even when there is no background to repaint.
    bar->backgroundStyle = bar->style;
    if (!bar->background)
        return;
    runtime::Ref<uikit::ImageView> background = bar->background;
    paintBackground(*background, bar->style);
    background->setAlpha(0);
    // The fade runs from zero up to the stored alpha, so a setBackgroundAlpha: made earlier holds
    // after the crossfade.
    const quartz::Float alpha = bar->backgroundAlpha;
    uikit::View::animate(kStatusBarCrossfadeDuration, [&] { background->setAlpha(alpha); });
}

void requestStyle(Object* self, Sel, std::int32_t style, Object*)
{
    StatusBar* bar = me(self);
    if (bar->style != style)
        Trace::shared().record("statusBarStyleChanged", { { "style", style } });
    bar->style = style;
    static const Sel crossfade("_crossfadeToNewBackgroundView"), showTime("shouldShowLockStatusBarTime");
    // Sent by selector, so whatever implementation the class has for _crossfadeToNewBackgroundView
    // runs.
    runtime::send(self, crossfade);
    // On the lock screen the date header shows the time, unless the away controller says otherwise.
    AwayController* away = AwayController::shared();
    bool lockScreen = away && away->active;
    // The away controller is asked only when it exists and is active; off the lock screen the time
    // shows.
    if (bar->timeLabel)
        bar->timeLabel->setHidden(lockScreen && !runtime::send<bool>(away, showTime));
    static const Sel setText("setText:");
    // The time text is refreshed at each style request, as hours and minutes.
    runtime::send(bar->timeLabel, setText, deviceTimeText("%H:%M"));
}

std::int32_t styleMethod(Object* self, Sel) { return me(self)->style; }

void setBackgroundAlpha(Object* self, Sel, quartz::Float alpha)
{
    StatusBar* bar = me(self);
    // Stored even without a background, so the next crossfade fades up to it.
    bar->backgroundAlpha = alpha;
    if (bar->background)
        bar->background->setAlpha(alpha);
}
quartz::Float backgroundAlphaMethod(Object* self, Sel) { return me(self)->backgroundAlpha; }

} // namespace

void StatusBar::registerClass()
{
    // instancesOf<StatusBar> makes each instance a StatusBar, which me() casts to.
    if (wanted("UIStatusBar"))
        runtime::ClassBuilder("UIStatusBar", "UIView")
            .instancesOf<StatusBar>()
            .method("initWithFrame:", &initWithFrame)
            .method("_crossfadeToNewBackgroundView", &crossfadeToNewBackgroundView)
            .method("requestStyle:animationParameters:", &requestStyle)
            .method("style", &styleMethod)
            .method("setBackgroundAlpha:", &setBackgroundAlpha)
            .method("backgroundAlpha", &backgroundAlphaMethod)
            .registerClass();
}

} // namespace host
