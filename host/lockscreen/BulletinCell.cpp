// "SBBulletinCellContentView": what a row of the notification list (or the floating cell) shows:
// the application's icon, the title in bold and the message in at most two lines.
#include "host/SpringBoard.h"
#include "host/lockscreen/Bulletins.h"
#include "host/lockscreen/BulletinModel.h"
#include "platform/foundation/Utf8.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TextLayout.h"

namespace host {

using quartz::Float;
using runtime::Object;
using runtime::Sel;

namespace {

// Appended to the last shown line when the text is cut; fittedLines measures it together with the
// line, so both fit the width.
constexpr const char* kEllipsis = "\xE2\x80\xA6";
// Text starts to the right of the 29-point icon placed at kMargin; in a 320-point row the text is
// 320 - 45 - 8 = 267 points wide.
constexpr Float kTextLeft = 45, kMargin = 8;
constexpr Float kTitleSize = 15, kMessageSize = 13, kMessageLineHeight = 17;
constexpr std::size_t kMessageLines = 2;

// True for a UTF-8 continuation byte (top bits 10), which never starts a character.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Removes one whole UTF-8 character from the end: first its continuation bytes, then its lead
// byte, so the string never ends inside a sequence.
void dropLastCharacter(std::string& s)
{
    while (!s.empty() && isContinuation(s.back()))
        s.pop_back();
    if (!s.empty())
        s.pop_back();
}

// Runs the superclass's initWithFrame: on a 320-point row, then keeps the layout style in the tag;
// makeCellContentView sets the real width afterwards. Returns null when the superclass init gives
// no object.
Object* initForLayoutStyle(Object* self, Sel, std::int32_t style)
{
    static runtime::Class* cls = runtime::lookUpClass("SBBulletinCellContentView");
    static const Sel init("initWithFrame:");
    Object* made = runtime::sendSuper<Object*>(cls, self, init, quartz::makeRect(0, 0, 320, kBulletinRowHeight));
    auto* v = static_cast<uikit::View*>(made);
    if (!v)
        return nullptr;
    v->setTag(style);
    v->setClipsToBounds(true);
    v->setBackgroundColor(uikit::Color::make(0, 0, 0, 0.45f).get());
    return made;
}

// A row takes its touches itself: the lock view behind never sees them. A drag on a row still
// scrolls the table it is in, as a list's rows carry its scrolling.
void contentTouch(Object* self, Sel cmd, Object* touches, Object*)
{
    static const Sel began("touchesBegan:withEvent:"), moved("touchesMoved:withEvent:");
    // Only a row whose superview is the table scrolls it; a row sitting in the floating cell has
    // no table above it, so its touches end here.
    auto* table = dynamic_cast<BulletinTable*>(static_cast<uikit::View*>(self)->superview());
    if (!table)
        return;
    // Ended and cancelled touches stop tracking, so a later move with no new began does not
    // scroll.
    if (cmd == began || cmd == moved)
        table->scrollWithTouch(touches, cmd == began);
    else
        table->tracking = false;
}

// Adds a label that takes no touches, so touches on it go to the content view; `white` sets the
// text's grey level at full opacity.
runtime::Ref<uikit::Label> label(uikit::View* in, quartz::Rect frame, runtime::Ref<uikit::Font> font, const std::string& text, Float white)
{
    auto l = uikit::Label::make(frame);
    l->setFont(font.get());
    l->setTextColor(uikit::Color::white(white, 1).get());
    l->setText(text);
    l->setUserInteractionEnabled(false);
    in->addSubview(l.get());
    return l;
}

} // namespace

std::vector<std::string> fittedLines(const std::string& text, const uikit::Font& font, Float width, std::size_t lines)
{
    // Only the start of a long text can show: no line holds more than a character a fifth of a
    // point size wide, four bytes each at most, so 1024 bytes a line is more than ever fits.
    std::string_view shown = text;
    bool more = false;
    // With two lines the cap is 2048 bytes: a 3000-byte text is cut there, stepped back to the
    // start of a character so no sequence is split, and marked as going on.
    if (const std::size_t cap = lines * 1024; shown.size() > cap) {
        std::size_t cut = cap;
        while (cut > 0 && isContinuation(shown[cut]))
            --cut;
        shown = shown.substr(0, cut);
        more = true;
    }
    // Repair runs after the cut, and tabs and carriage returns become spaces before wrapping.
    std::string safe = foundation::repairedUTF8(shown);
    for (char& c : safe)
        if (c == '\t' || c == '\r')
            c = ' ';
    std::vector<std::string> wrapped = uikit::wrapText(safe, font, width);
    // Wrapping past the line budget also counts as the text going on.
    if (wrapped.size() > lines) {
        wrapped.resize(lines);
        more = true;
    }
    // Characters come off the last line until it fits together with the ellipsis, then trailing
    // spaces go, so the ellipsis follows the last word; if nothing fits, the line is the ellipsis
    // alone.
    if (more && !wrapped.empty()) {
        std::string& last = wrapped.back();
        while (!last.empty() && uikit::textWidth(last + kEllipsis, font) > width)
            dropLastCharacter(last);
        while (!last.empty() && last.back() == ' ')
            last.pop_back();
        last += kEllipsis;
    }
    return wrapped;
}

runtime::Ref<uikit::View> makeCellContentView(Object* item, Float width)
{
    // The init is sent through the runtime with layout style 0, so the class's registered method
    // runs; the result is null when no view comes back.
    static const Sel layoutStyle("_initForLayoutStyle:");
    runtime::Ref<Object> cell = runtime::alloc(runtime::lookUpClass("SBBulletinCellContentView"));
    auto* made = uikit::asView(runtime::send<Object*>(cell, layoutStyle, std::int32_t(0)));
    if (!made)
        return nullptr;
    runtime::Ref<uikit::View> v(made);
    v->setFrame(quartz::makeRect(0, 0, width, kBulletinRowHeight));
    // Clamped at 0, so a row narrower than the margins gets zero-width labels instead of a
    // negative width.
    const Float textWidth = std::max<Float>(0, width - kTextLeft - kMargin);
    auto titleFont = uikit::Font::boldSystemFont(kTitleSize), messageFont = uikit::Font::systemFont(kMessageSize);
    const Bulletin* bulletin = firstBulletin(item);
    if (!bulletin) { // a system alert: its text alone
        auto lines = fittedLines(alertText(item), *titleFont, textWidth, 1);
        label(v.get(), quartz::makeRect(kTextLeft, 6, textWidth, 20), titleFont, lines.front(), 1)->setTag(kBulletinTitleTag);
        return v;
    }
    // The icon image is named from the item's bundle identifier; every subview takes no touches,
    // so the content view's own handlers get them.
    auto icon = uikit::ImageView::make(quartz::makeRect(kMargin, 12, 29, 29));
    icon->setImage(uikit::Image::named("AppIcon-" + bulletin->sectionID).get());
    icon->setUserInteractionEnabled(false);
    icon->setTag(kBulletinIconTag);
    v->addSubview(icon.get());
    label(v.get(), quartz::makeRect(kTextLeft, 6, textWidth, 20), titleFont, fittedLines(bulletin->title, *titleFont, textWidth, 1).front(), 1)
        ->setTag(kBulletinTitleTag);
    // Message lines sit under the title at y 26 and 43, 17 points apart, at 80% white; a short
    // message makes one label.
    std::vector<std::string> lines = fittedLines(bulletin->message, *messageFont, textWidth, kMessageLines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        label(v.get(), quartz::makeRect(kTextLeft, 26 + kMessageLineHeight * Float(i), textWidth, kMessageLineHeight), messageFont, lines[i], 0.8f)
            ->setTag(kBulletinMessageTag);
    return v;
}

void registerBulletinCellClass()
{
    // All four touch selectors share contentTouch, which tells them apart by cmd.
    if (wanted("SBBulletinCellContentView"))
        runtime::ClassBuilder("SBBulletinCellContentView", "UIView")
            .instancesOf<uikit::View>()
            .method("_initForLayoutStyle:", &initForLayoutStyle)
            .method("touchesBegan:withEvent:", &contentTouch)
            .method("touchesMoved:withEvent:", &contentTouch)
            .method("touchesEnded:withEvent:", &contentTouch)
            .method("touchesCancelled:withEvent:", &contentTouch)
            .registerClass();
}

} // namespace host
