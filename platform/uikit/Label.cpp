/*
 * Registers the "UILabel" runtime class on top of "UIView" and gives the C++ Label class its
 * accessors. The free functions below are the registered method implementations, and they read and
 * write Label's fields directly. The C++ wrappers at the bottom never touch those fields: they
 * send the matching selector, so runtime dispatch decides which implementation runs. Registration
 * happens during static initialisation. "initWithFrame:" gives each new label its default font and
 * text colour after the superclass initialiser has made the object.
 */
#include "platform/uikit/Label.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <cmath>

namespace uikit {

namespace {

using runtime::Object;
using runtime::Sel;

// Built on the first call of sels() rather than during static initialisation, and shared by every
// wrapper below.
struct Selectors {
    Sel text { "text" }, setText { "setText:" }, font { "font" }, setFont { "setFont:" };
    Sel textColor { "textColor" }, setTextColor { "setTextColor:" };
    Sel textAlignment { "textAlignment" }, setTextAlignment { "setTextAlignment:" };
    Sel shadowColor { "shadowColor" }, setShadowColor { "setShadowColor:" }, sizeToFit { "sizeToFit" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// An unchecked cast. Every implementation assumes its receiver is a Label, the type the class is
// registered with through instancesOf<Label>().
Label* L(Object* o) { return static_cast<Label*>(o); }
std::string text(Object* o, Sel) { return L(o)->m_text; }
void setText(Object* o, Sel, std::string t) { L(o)->m_text = std::move(t); }
Object* font(Object* o, Sel) { return L(o)->m_font.get(); }
void setFont(Object* o, Sel, Object* f) { L(o)->m_font = static_cast<Font*>(f); }
Object* textColor(Object* o, Sel) { return L(o)->m_textColor.get(); }
void setTextColor(Object* o, Sel, Object* c) { L(o)->m_textColor = static_cast<Color*>(c); }
std::int32_t textAlignment(Object* o, Sel) { return L(o)->m_textAlignment; }
void setTextAlignment(Object* o, Sel, std::int32_t a) { L(o)->m_textAlignment = a; }
Object* shadowColor(Object* o, Sel) { return L(o)->m_shadowColor.get(); }
void setShadowColor(Object* o, Sel, Object* c) { L(o)->m_shadowColor = static_cast<Color*>(c); }
Size shadowOffset(Object* o, Sel) { return L(o)->m_shadowOffset; }
void setShadowOffset(Object* o, Sel, Size s) { L(o)->m_shadowOffset = s; }
// Only frame.size is replaced, so the origin stays where it was. The width is rounded up so a
// fractional text width is not cut off. For example, a text width of 52.3 gives a frame 53 wide
// and as high as the font's leading.
void sizeToFit(Object* o, Sel)
{
    Label* label = L(o);
    // m_font is null after "setFont:" with nothing. The fallback matches the font that
    // "initWithFrame:" sets.
    runtime::Ref<Font> font = label->m_font ? label->m_font : Font::systemFont(17);
    Rect frame = label->frame();
    frame.size = { std::ceil(textWidth(label->m_text, *font)), font->leading() };
    label->setFrame(frame);
}

Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // The superclass lookup starts from "UILabel" by name, not from the receiver's class. A
    // receiver of a UILabel subclass therefore reaches "UIView"'s initialiser instead of coming
    // back here.
    Object* made = runtime::sendSuper<Object*>(runtime::lookUpClass("UILabel"), o, cmd, frame);
    // The superclass initialiser may return nothing, and then no defaults are set.
    if (made) {
        L(made)->m_font = Font::systemFont(17);
        L(made)->m_textColor = Color::blackColor();
    }
    return made;
}

// The comma operator calls viewClass() first. This makes sure "UIView" exists before "UILabel"
// names it as its superclass, because static initialisation order across files is unspecified.
[[maybe_unused]] const bool g_registered = (viewClass(), runtime::ClassBuilder("UILabel", "UIView"))
                                               .instancesOf<Label>()
                                               .method("initWithFrame:", &initWithFrame)
                                               .method("text", &text)
                                               .method("setText:", &setText)
                                               .method("font", &font)
                                               .method("setFont:", &setFont)
                                               .method("textColor", &textColor)
                                               .method("setTextColor:", &setTextColor)
                                               .method("textAlignment", &textAlignment)
                                               .method("setTextAlignment:", &setTextAlignment)
                                               .method("shadowColor", &shadowColor)
                                               .method("setShadowColor:", &setShadowColor)
                                               .method("shadowOffset", &shadowOffset)
                                               .method("setShadowOffset:", &setShadowOffset)
                                               .method("sizeToFit", &sizeToFit)
                                               .registerClass()
    != nullptr;

} // namespace

// The static_cast holds because instances of "UILabel" are Label objects. A null view from
// View::make gives a null Ref.
runtime::Ref<Label> Label::make(Rect frame)
{
    runtime::Ref<View> v = View::make("UILabel", frame);
    return runtime::Ref<Label>(static_cast<Label*>(v.get()));
}

// Each wrapper goes through runtime::send, so it runs whatever implementation is registered for
// the selector, not the field access directly.
std::string Label::text() const { return runtime::send<std::string>(this, sels().text); }
void Label::setText(const std::string& t) { runtime::send<void>(this, sels().setText, t); }
Font* Label::font() const { return static_cast<Font*>(runtime::send<Object*>(this, sels().font)); }
void Label::setFont(Font* f) { runtime::send<void>(this, sels().setFont, f); }
Color* Label::textColor() const { return static_cast<Color*>(runtime::send<Object*>(this, sels().textColor)); }
void Label::setTextColor(Color* c) { runtime::send<void>(this, sels().setTextColor, c); }
std::int32_t Label::textAlignment() const { return runtime::send<std::int32_t>(this, sels().textAlignment); }
void Label::setTextAlignment(std::int32_t a) { runtime::send<void>(this, sels().setTextAlignment, a); }

} // namespace uikit

namespace uikit {

// There is no wrapper for "shadowOffset"; callers such as NavigationBar.cpp write m_shadowOffset
// directly.
Color* Label::shadowColor() const { return static_cast<Color*>(runtime::send<runtime::Object*>(this, sels().shadowColor)); }
void Label::setShadowColor(Color* c) { runtime::send<void>(this, sels().setShadowColor, c); }
void Label::sizeToFit() { runtime::send<void>(this, sels().sizeToFit); }

} // namespace uikit
