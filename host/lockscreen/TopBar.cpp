/*
 * Implements the top bar's two classes. TPLCDBar's instance methods only forward to UIImageView
 * through sendSuper, and its shadowImage class method hands out one image kept for the process.
 * SBAwayDateView builds its clock and date labels in initWithFrame: by sending
 * labelWithFontSize:origin:fontName: to itself, so a replaced label maker decides what is made.
 * setIsShowingControls: adds or removes the now-playing labels and hides or shows the date, and
 * updateClock writes the label texts through setText:.
 */
#include "host/SpringBoard.h"
#include "host/lockscreen/TopBar.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace host {

using quartz::Float;
using quartz::Point;
using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

// Each class is looked up once; a nil result stays cached for the process.
runtime::Class* lcdBarClass() { static runtime::Class* cls = runtime::lookUpClass("TPLCDBar"); return cls; }
runtime::Class* dateViewClass() { static runtime::Class* cls = runtime::lookUpClass("SBAwayDateView"); return cls; }

Object* shadowImage(Object*, Sel)
{
    static Object* image = uikit::Image::named("LCDBarShadow").leak(); // lives as long as the process
    return image;
}
void barSetImage(Object* self, Sel cmd, Object* image) { runtime::sendSuper(lcdBarClass(), self, cmd, image); }
void barSetAlpha(Object* self, Sel cmd, Float alpha) { runtime::sendSuper(lcdBarClass(), self, cmd, alpha); }
void barSetFrame(Object* self, Sel cmd, Rect frame) { runtime::sendSuper(lcdBarClass(), self, cmd, frame); }

DateView* me(Object* self) { return static_cast<DateView*>(self); }

// A label of the date view, owned by it; the caller gets an autoreleased reference too.
Object* labelWithFontSize(Object* self, Sel, Float size, Point origin, Object* font)
{
    auto* f = static_cast<uikit::Font*>(font);
    // The label spans the view's width minus the origin's x on each side, height the size plus 4;
    // a 320-wide view at x 0 with size 64 gives 320 by 68.
    auto label = uikit::Label::make(quartz::makeRect(origin.x, origin.y, me(self)->bounds().size.width - 2 * origin.x, size + 4));
    // A nil font gives the system font; otherwise a font of the same name at the requested size,
    // whatever size the passed font had.
    label->setFont(f ? uikit::Font::make(f->name, size).get() : uikit::Font::systemFont(size).get());
    label->setTextColor(uikit::Color::whiteColor());
    label->setTextAlignment(1);
    label->setBackgroundColor(uikit::Color::clearColor());
    me(self)->addSubview(label);
    return runtime::autorelease(label.leak());
}

runtime::Ref<uikit::View> makeLabel(DateView* v, Float size, Point origin, const char* fontName)
{
    static const Sel labelSel("labelWithFontSize:origin:fontName:");
    auto font = uikit::Font::make(fontName, size);
    // Made through a runtime send, not a direct call, so a replacement of the selector decides
    // what label is made.
    return runtime::Ref<uikit::View>(static_cast<uikit::View*>(runtime::send<Object*>(v, labelSel, size, origin, font.get())));
}

Object* dateInitWithFrame(Object* self, Sel cmd, Rect frame)
{
    // When the superclass init gives nil, nil is returned and no label is made.
    Object* made = runtime::sendSuper<Object*>(dateViewClass(), self, cmd, frame);
    DateView* v = me(made);
    if (!v)
        return nullptr;
    // Clock at y 2, date at y 72 below it; the now-playing title later sits at y 74 while the date
    // is hidden.
    v->timeLabel = makeLabel(v, kClockFontSize, { 0, 2 }, kClockFontName);
    v->dateLabel = makeLabel(v, kDateFontSize, { 0, 72 }, uikit::kBoldSystemFontName);
    return made;
}

// Title, artist and album under the clock, where the date was, each with its text.
void resizeAndPositionNowPlayingLabels(Object* self, Sel)
{
    DateView* v = me(self);
    float width = v->bounds().size.width;
    static const Sel setText("setText:");
    struct Line {
        runtime::Ref<uikit::View>& label;
        const std::string& text;
        float y, height;
    };
    // Fixed rows at 74, 92 and 110, heights 18, 17 and 17, each the view's full width; a label not
    // made is skipped.
    for (const Line& line : { Line { v->titleLabel, v->song.title, 74, 18 }, Line { v->artistLabel, v->song.artist, 92, 17 },
             Line { v->albumLabel, v->song.album, 110, 17 } }) {
        if (!line.label)
            continue;
        line.label->setFrame(quartz::makeRect(0, line.y, width, line.height));
        runtime::send(line.label, setText, line.text);
    }
    if (v->dateLabel)
        v->dateLabel->setHidden(v->showingControls);
}

void setIsShowingControls(Object* self, Sel, bool showing)
{
    DateView* v = me(self);
    // Asking for the current state again does nothing, so the labels are never made twice.
    if (v->showingControls == showing)
        return;
    v->showingControls = showing;
    if (showing) {
        // The song is read each time the controls come up; it is not cleared when they go, so
        // title keeps answering it.
        v->song = nowPlayingSong();
        v->titleLabel = makeLabel(v, 14, { 0, 74 }, uikit::kBoldSystemFontName);
        v->artistLabel = makeLabel(v, 13, { 0, 92 }, uikit::kSystemFontName);
        v->albumLabel = makeLabel(v, 13, { 0, 110 }, uikit::kSystemFontName);
        static const Sel resize("resizeAndPositionNowPlayingLabels");
        // Sent through the runtime so a replaced layout method runs; the labels already stand at
        // the same places.
        runtime::send(v, resize);
    } else {
        // Each label leaves the view and its field is cleared, so a later YES makes fresh ones.
        for (auto* label : { &v->titleLabel, &v->artistLabel, &v->albumLabel }) {
            if (*label)
                (*label)->removeFromSuperview();
            *label = nullptr;
        }
        if (v->dateLabel)
            v->dateLabel->setHidden(false);
    }
}

// The playing track's title, whether the controls show or not.
std::string title(Object* self, Sel) { return me(self)->song.title; }

} // namespace

// Registered only when wanted; shadowImage goes on the class, the other three on its instances.
void LCDBar::registerClass()
{
    if (wanted("TPLCDBar"))
        runtime::ClassBuilder("TPLCDBar", "UIImageView")
            .instancesOf<LCDBar>()
            .classMethod("shadowImage", &shadowImage)
            .method("setImage:", &barSetImage)
            .method("setAlpha:", &barSetAlpha)
            .method("setFrame:", &barSetFrame)
            .registerClass();
}

void DateView::registerClass()
{
    if (wanted("SBAwayDateView"))
        runtime::ClassBuilder("SBAwayDateView", "UIView")
            .instancesOf<DateView>()
            .method("initWithFrame:", &dateInitWithFrame)
            .method("labelWithFontSize:origin:fontName:", &labelWithFontSize)
            .method("resizeAndPositionNowPlayingLabels", &resizeAndPositionNowPlayingLabels)
            .method("setIsShowingControls:", &setIsShowingControls)
            .method("title", &title)
            .registerClass();
}

void DateView::updateClock()
{
    // The labels may come from a replacement: they are reached through the runtime only.
    static const Sel setText("setText:");
    // Both texts come from deviceTimeText with strftime-style patterns: a 24-hour time, then
    // weekday, month name and day.
    runtime::send(timeLabel, setText, deviceTimeText("%H:%M"));
    runtime::send(dateLabel, setText, deviceTimeText("%A, %B %e"));
}

} // namespace host
