// "UITextView": text, typing and the layout of its lines.
#include "platform/uikit/TextView.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>
#include <cmath>

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Built once, on the first call to sels(), and shared by every C++ wrapper below. Each wrapper
// sends its message instead of touching fields, so a registered override in a subclass is the code
// that runs.
struct Selectors {
    Sel text { "text" }, setText { "setText:" }, font { "font" }, setFont { "setFont:" };
    Sel textColor { "textColor" }, setTextColor { "setTextColor:" };
    Sel insertText { "insertText:" }, deleteBackward { "deleteBackward" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// This is an unchecked downcast. It holds because these functions are registered only on
// "UITextView", whose instances are TextView.
TextView* T(Object* o) { return static_cast<TextView*>(o); }

// Schedules a relayout after any change that can move lines. keepEndInView is OR-ed in, so a
// setText that follows typing in the same pass does not cancel the pending scroll to the end.
// layoutSubviews clears the flag once it has scrolled.
void changed(Object* o, bool keepEndInView)
{
    T(o)->m_keepEndInView = T(o)->m_keepEndInView || keepEndInView;
    T(o)->setNeedsLayout();
}

std::string text(Object* o, Sel) { return T(o)->m_text; }
// Replacing the whole text passes false. The content size is recomputed at the next layout, but
// the offset stays where it was.
void setText(Object* o, Sel, std::string t)
{
    T(o)->m_text = std::move(t);
    changed(o, false);
}
Object* font(Object* o, Sel) { return T(o)->m_font.get(); }
// A null font is accepted. lines() and lineTop() then measure and space with the system font at 12
// points.
void setFont(Object* o, Sel, Object* f)
{
    T(o)->m_font = static_cast<Font*>(f);
    changed(o, false);
}
Object* textColor(Object* o, Sel) { return T(o)->m_textColor.get(); }
// Colour does not affect the wrap or the content size, so no layout is requested.
void setTextColor(Object* o, Sel, Object* c) { T(o)->m_textColor = static_cast<Color*>(c); }
bool hasText(Object* o, Sel) { return !T(o)->m_text.empty(); }
bool canBecomeFirstResponder(Object*, Sel) { return true; }

// Typing always appends. A "\n" inside the typed string becomes a paragraph break in wrapText, and
// true makes the next layout scroll to the bottom.
void insertText(Object* o, Sel, std::string typed)
{
    T(o)->m_text += typed;
    changed(o, true);
}

// Layout is scheduled only when something was erased. On an empty text the scroll position is left
// alone.
void deleteBackward(Object* o, Sel)
{
    if (eraseLastCharacter(T(o)->m_text))
        changed(o, true);
}

// Runs from layoutIfNeeded once needsLayout is set. lines() rewraps for the current bounds width
// first. The content height is lineTop(count) + kTextInset; for example, 3 lines with a leading of
// 14 give 8 + 42 + 8 = 58.
void layoutSubviews(Object* o, Sel)
{
    TextView* v = T(o);
    const Rect b = v->bounds();
    const std::size_t count = v->lines().size();
    v->setContentSize({ b.size.width, v->lineTop(count) + kTextInset });
    // The content size is set just above so that maxOffsetY is taken against the new height. Only
    // y jumps; the x offset is kept.
    if (v->m_keepEndInView) {
        v->m_keepEndInView = false;
        v->setContentOffset({ b.origin.x, v->maxOffsetY() });
    }
}

Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // The superclass chain initializes first and may return null. The defaults go on whatever
    // object it returns.
    Object* made = runtime::sendSuper<Object*>(textViewClass(), o, cmd, frame);
    if (!made)
        return nullptr;
    T(made)->m_font = Font::systemFont(12);
    T(made)->m_textColor = Color::blackColor();
    T(made)->state().backgroundColor = Color::whiteColor();
    return made;
}

// Forces registration during static initialization, so "UITextView" can be found by name before
// any C++ code asks for the class.
[[maybe_unused]] const bool g_registered = textViewClass() != nullptr;

} // namespace

runtime::Class* textViewClass()
{
    // The comma expression calls scrollViewClass() first, so "UIScrollView" exists before it is
    // named as the superclass. The static makes registration happen once.
    static runtime::Class* cls = (scrollViewClass(), runtime::ClassBuilder("UITextView", "UIScrollView"))
                                     .instancesOf<TextView>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("layoutSubviews", &layoutSubviews)
                                     .method("text", &text)
                                     .method("setText:", &setText)
                                     .method("font", &font)
                                     .method("setFont:", &setFont)
                                     .method("textColor", &textColor)
                                     .method("setTextColor:", &setTextColor)
                                     .method("hasText", &hasText)
                                     .method("insertText:", &insertText)
                                     .method("deleteBackward", &deleteBackward)
                                     .method("canBecomeFirstResponder", &canBecomeFirstResponder)
                                     .registerClass();
    return cls;
}

// Registers the class if needed, then creates through View::make. A null from failed lookup or
// init comes back as a null Ref<TextView>.
Ref<TextView> TextView::make(Rect frame)
{
    textViewClass();
    Ref<View> v = View::make("UITextView", frame);
    return Ref<TextView>(static_cast<TextView*>(v.get()));
}

std::string TextView::text() const { return runtime::send<std::string>(this, sels().text); }
void TextView::setText(const std::string& t) { runtime::send<void>(this, sels().setText, t); }
Font* TextView::font() const { return static_cast<Font*>(runtime::send<Object*>(this, sels().font)); }
void TextView::setFont(Font* f) { runtime::send<void>(this, sels().setFont, f); }
Color* TextView::textColor() const { return static_cast<Color*>(runtime::send<Object*>(this, sels().textColor)); }
void TextView::setTextColor(Color* c) { runtime::send<void>(this, sels().setTextColor, c); }
void TextView::insertText(const std::string& t) { runtime::send<void>(this, sels().insertText, t); }
void TextView::deleteBackward() { runtime::send<void>(this, sels().deleteBackward); }

// The wrap is cached and redone only when the text, width, font name or point size changed. The
// width is the bounds less both insets, floored at 0, so 100-point bounds wrap at 84.
// m_laidOutWidth starts at -1, which width never equals, so the first call always wraps.
const std::vector<std::string>& TextView::lines()
{
    const Float width = std::max<Float>(0, bounds().size.width - 2 * kTextInset);
    Font* f = m_font.get();
    const std::string fontName = f ? f->name : std::string();
    const Float size = f ? f->pointSize : 0;
    if (m_laidOutText != m_text || m_laidOutWidth != width || m_laidOutFont != fontName || m_laidOutSize != size) {
        // With no font, the 12-point system font is measured, but the name and size are recorded
        // as empty and 0. Setting a real font later therefore differs and causes a rewrap.
        Ref<Font> measured = f ? Ref<Font>(f) : Font::systemFont(12);
        m_lines = wrapText(m_text, *measured, width);
        m_laidOutText = m_text;
        m_laidOutWidth = width;
        m_laidOutFont = fontName;
        m_laidOutSize = size;
    }
    return m_lines;
}

Float TextView::lineTop(std::size_t k) const
{
    const Float leading = m_font ? m_font->leading() : std::round(12 * kLeadingFactor);
    return kTextInset + Float(k) * leading;
}

} // namespace uikit
