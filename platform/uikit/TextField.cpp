// "UITextField": its text, typing, editing's beginning and end, and where the text is drawn.
#include "platform/uikit/TextField.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/Touch.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>
#include <cmath>

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// The strings must match the names registered in textFieldClass. The last three are messages for
// the delegate, not the field's own.
struct Selectors {
    Sel text { "text" }, setText { "setText:" }, placeholder { "placeholder" }, setPlaceholder { "setPlaceholder:" };
    Sel font { "font" }, setFont { "setFont:" }, textColor { "textColor" }, setTextColor { "setTextColor:" };
    Sel textAlignment { "textAlignment" }, setTextAlignment { "setTextAlignment:" };
    Sel keyboardType { "keyboardType" }, setKeyboardType { "setKeyboardType:" };
    Sel delegate { "delegate" }, setDelegate { "setDelegate:" };
    Sel insertText { "insertText:" }, deleteBackward { "deleteBackward" };
    Sel addTarget { "addTarget:action:forControlEvents:" };
    Sel shouldReturn { "textFieldShouldReturn:" }, didBegin { "textFieldDidBeginEditing:" }, didEnd { "textFieldDidEndEditing:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// This is an unchecked downcast, so it relies on the receiver being a UITextField instance.
TextField* F(Object* o) { return static_cast<TextField*>(o); }

// Delegate messages go only to a delegate that answers them.
template<class R>
R tellDelegate(TextField* field, const Sel& what, R otherwise)
{
    // With no delegate, or one that does not answer, this returns otherwise, for example true for
    // textFieldShouldReturn:.
    Object* delegate = field->m_delegate.get();
    if (!delegate || !runtime::respondsToSelector(delegate, what))
        return otherwise;
    return runtime::send<R>(delegate, what, static_cast<Object*>(field));
}

// This overload is for notifications, which have no result.
void tellDelegate(TextField* field, const Sel& what)
{
    Object* delegate = field->m_delegate.get();
    if (delegate && runtime::respondsToSelector(delegate, what))
        runtime::send<void>(delegate, what, static_cast<Object*>(field));
}

Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // If the superclass's init returns null, nothing is set. Otherwise the font becomes the
    // 12-point system font and the colour black, and the other fields keep their declared
    // defaults.
    Object* made = runtime::sendSuper<Object*>(textFieldClass(), o, cmd, frame);
    if (!made)
        return nullptr;
    F(made)->m_font = Font::systemFont(12);
    F(made)->m_textColor = Color::blackColor();
    return made;
}

std::string text(Object* o, Sel) { return F(o)->m_text; }
// Setting the text in code sends no editing-changed event. Only insertText and deleteBackward send
// one.
void setText(Object* o, Sel, std::string t) { F(o)->m_text = std::move(t); }
std::string placeholder(Object* o, Sel) { return F(o)->m_placeholder; }
void setPlaceholder(Object* o, Sel, std::string t) { F(o)->m_placeholder = std::move(t); }
Object* font(Object* o, Sel) { return F(o)->m_font.get(); }
// A null font is stored as it is. runWidth and caretRect fall back to the 12-point system font.
void setFont(Object* o, Sel, Object* f) { F(o)->m_font = static_cast<Font*>(f); }
Object* textColor(Object* o, Sel) { return F(o)->m_textColor.get(); }
void setTextColor(Object* o, Sel, Object* c) { F(o)->m_textColor = static_cast<Color*>(c); }
std::int32_t textAlignment(Object* o, Sel) { return F(o)->m_textAlignment; }
// Anything outside 0 to 2 becomes 0, which runLeft treats as left alignment.
void setTextAlignment(Object* o, Sel, std::int32_t a) { F(o)->m_textAlignment = a >= 0 && a <= 2 ? a : 0; }
std::int32_t keyboardType(Object* o, Sel) { return F(o)->m_keyboardType; }
void setKeyboardType(Object* o, Sel, std::int32_t k) { F(o)->m_keyboardType = k; }
Object* delegate(Object* o, Sel) { return F(o)->m_delegate.get(); }
void setDelegate(Object* o, Sel, Object* d) { F(o)->m_delegate = d; }
// The placeholder does not count as text.
bool hasText(Object* o, Sel) { return !F(o)->m_text.empty(); }
bool canBecomeFirstResponder(Object*, Sel) { return true; }

// The same target and action are offered to each of the four event lists, with the requested mask
// and that list's own event.
void addTarget(Object* o, Sel, Object* target, Sel action, std::uint32_t events)
{
    TextField::Targets& t = F(o)->m_targets;
    t.didBegin.add(target, action, events, UIControlEventEditingDidBegin);
    t.changed.add(target, action, events, UIControlEventEditingChanged);
    t.didEnd.add(target, action, events, UIControlEventEditingDidEnd);
    t.didEndOnExit.add(target, action, events, UIControlEventEditingDidEndOnExit);
}

bool becomeFirstResponderImpl(Object* o, Sel cmd)
{
    // was is read before the superclass call, so the begin events go out only on the change into
    // first responder. Becoming first responder again succeeds without sending them.
    const bool was = isFirstResponder(F(o));
    Ref<TextField> protector(F(o)); // the delegate or a target may take the field away
    if (!runtime::sendSuper<bool>(textFieldClass(), o, cmd))
        return false;
    if (!was) {
        // The delegate hears about the start of editing before the targets. Resigning goes the
        // other way, with targets first and the delegate last.
        tellDelegate(F(o), sels().didBegin);
        F(o)->m_targets.didBegin.send(o);
    }
    return true;
}

bool resignFirstResponderImpl(Object* o, Sel cmd)
{
    const bool was = isFirstResponder(F(o));
    Ref<TextField> protector(F(o));
    if (!runtime::sendSuper<bool>(textFieldClass(), o, cmd))
        return false;
    if (was) {
        F(o)->m_targets.didEnd.send(o);
        tellDelegate(F(o), sels().didEnd);
    }
    return true;
}

// The return key ends editing instead of starting a line.
void pressReturn(TextField* field)
{
    // The order is the delegate's textFieldShouldReturn:, then the did-end-on-exit targets, then
    // resigning, which sends did-end to the targets and the delegate.
    tellDelegate<bool>(field, sels().shouldReturn, true);
    field->m_targets.didEndOnExit.send(field);
    resignFirstResponder(field);
}

// One line: what follows a line feed is not typed, the field having resigned at the return key.
void insertText(Object* o, Sel, std::string typed)
{
    Ref<TextField> protector(F(o));
    // For example, "ab\ncd" gives end = 2: "ab" is appended, changed is sent, and return is
    // pressed, while "cd" is dropped. "\n" alone sends no change and only presses return. With no
    // line feed, npos appends everything.
    const std::size_t end = typed.find('\n');
    if (end != 0) {
        F(o)->m_text.append(typed, 0, end);
        F(o)->m_targets.changed.send(o);
    }
    if (end != std::string::npos)
        pressReturn(F(o));
}

void deleteBackward(Object* o, Sel)
{
    Ref<TextField> protector(F(o));
    // eraseLastCharacter reports whether anything was removed, so an empty field sends no change
    // event.
    if (eraseLastCharacter(F(o)->m_text))
        F(o)->m_targets.changed.send(o);
}

// The field keeps its touches; a lift inside it starts editing.
void touchesKept(Object*, Sel, Object*, Object*) {}
void touchesEnded(Object* o, Sel, Object* touches, Object*)
{
    // The touch is measured in the field's own coordinates, so the test is against its bounds.
    if (quartz::rectContainsPoint(F(o)->bounds(), touchLocation(touches, F(o))))
        becomeFirstResponder(F(o));
}

// This registers the class during static initialisation.
[[maybe_unused]] const bool g_registered = textFieldClass() != nullptr;

} // namespace

runtime::Class* textFieldClass()
{
    // viewClass() is called first so "UIView" exists before the subclass names it. The static
    // means the class is registered only once.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UITextField", "UIView"))
                                     .instancesOf<TextField>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("text", &text)
                                     .method("setText:", &setText)
                                     .method("placeholder", &placeholder)
                                     .method("setPlaceholder:", &setPlaceholder)
                                     .method("font", &font)
                                     .method("setFont:", &setFont)
                                     .method("textColor", &textColor)
                                     .method("setTextColor:", &setTextColor)
                                     .method("textAlignment", &textAlignment)
                                     .method("setTextAlignment:", &setTextAlignment)
                                     .method("keyboardType", &keyboardType)
                                     .method("setKeyboardType:", &setKeyboardType)
                                     .method("delegate", &delegate)
                                     .method("setDelegate:", &setDelegate)
                                     .method("hasText", &hasText)
                                     .method("insertText:", &insertText)
                                     .method("deleteBackward", &deleteBackward)
                                     .method("canBecomeFirstResponder", &canBecomeFirstResponder)
                                     .method("becomeFirstResponder", &becomeFirstResponderImpl)
                                     .method("resignFirstResponder", &resignFirstResponderImpl)
                                     .method("addTarget:action:forControlEvents:", &addTarget)
                                     .method("touchesBegan:withEvent:", &touchesKept)
                                     .method("touchesMoved:withEvent:", &touchesKept)
                                     .method("touchesEnded:withEvent:", &touchesEnded)
                                     .method("touchesCancelled:withEvent:", &touchesKept)
                                     .registerClass();
    return cls;
}

Ref<TextField> TextField::make(Rect frame)
{
    // Registration must come first, because View::make looks the class up by its name.
    textFieldClass();
    Ref<View> v = View::make("UITextField", frame);
    return Ref<TextField>(static_cast<TextField*>(v.get()));
}

// These wrappers send their selectors through the runtime instead of touching the fields.
std::string TextField::text() const { return runtime::send<std::string>(this, sels().text); }
void TextField::setText(const std::string& t) { runtime::send<void>(this, sels().setText, t); }
std::string TextField::placeholder() const { return runtime::send<std::string>(this, sels().placeholder); }
void TextField::setPlaceholder(const std::string& t) { runtime::send<void>(this, sels().setPlaceholder, t); }
Font* TextField::font() const { return static_cast<Font*>(runtime::send<Object*>(this, sels().font)); }
void TextField::setFont(Font* f) { runtime::send<void>(this, sels().setFont, f); }
Color* TextField::textColor() const { return static_cast<Color*>(runtime::send<Object*>(this, sels().textColor)); }
void TextField::setTextColor(Color* c) { runtime::send<void>(this, sels().setTextColor, c); }
std::int32_t TextField::textAlignment() const { return runtime::send<std::int32_t>(this, sels().textAlignment); }
void TextField::setTextAlignment(std::int32_t a) { runtime::send<void>(this, sels().setTextAlignment, a); }
std::int32_t TextField::keyboardType() const { return runtime::send<std::int32_t>(this, sels().keyboardType); }
void TextField::setKeyboardType(std::int32_t k) { runtime::send<void>(this, sels().setKeyboardType, k); }
Object* TextField::delegate() const { return runtime::send<Object*>(this, sels().delegate); }
void TextField::setDelegate(Object* d) { runtime::send<void>(this, sels().setDelegate, d); }
void TextField::insertText(const std::string& t) { runtime::send<void>(this, sels().insertText, t); }
void TextField::deleteBackward() { runtime::send<void>(this, sels().deleteBackward); }
void TextField::addTarget(Object* target, Sel action, std::uint32_t events)
{
    runtime::send<void>(this, sels().addTarget, target, action, events);
}

// The placeholder is shown only while the typed text is empty. The returned reference points into
// the field.
const std::string& TextField::shownText() const { return m_text.empty() ? m_placeholder : m_text; }

//   left:   x = 0                 centre: x = (w - run) / 2          right: x = w - run
// While editing, a run that does not fit with the caret is moved left so its end shows.
Float TextField::runLeft(Float run) const
{
    const Rect b = bounds();
    // This applies only while editing. For a 100-wide field and a run of 120, x = 100 -
    // kCaretWidth - 120, so the start is cut off at the left and the end and caret show.
    if (run + kCaretWidth > b.size.width && isFirstResponder(this))
        return b.origin.x + b.size.width - kCaretWidth - run;
    switch (m_textAlignment) {
    // For a 100-wide field and a run of 40, centred text starts at 30 and right-aligned text at
    // 60.
    case 1: return b.origin.x + (b.size.width - run) / 2;
    case 2: return b.origin.x + b.size.width - run;
    default: return b.origin.x;
    }
}

Float TextField::runWidth(const std::string& run) const
{
    return textWidth(run, m_font ? *m_font : *Font::systemFont(12));
}

// The shown text is used, so a placeholder is aligned the same way typed text would be.
Float TextField::textLeft() const { return runLeft(runWidth(shownText())); }

// At the end of the typed text (the placeholder takes no room), on a whole point so it is drawn
// crisp, held inside the bounds.
Rect TextField::caretRect() const
{
    const Rect b = bounds();
    const Float run = runWidth(m_text);
    // x is rounded to a whole point, then held between the left edge and the last place where the
    // whole caret fits. The max keeps the upper bound from dropping below the lower one, which
    // std::clamp requires, when the bounds are narrower than the caret.
    const Float x = std::clamp(std::round(runLeft(run) + run), b.origin.x, std::max(b.origin.x, b.origin.x + b.size.width - kCaretWidth));
    const Float leading = m_font ? m_font->leading() : Font::systemFont(12)->leading();
    // The caret is as tall as the font's leading but no taller than the bounds, and it is centred
    // vertically.
    const Float height = std::min(b.size.height, leading);
    return quartz::makeRect(x, b.origin.y + (b.size.height - height) / 2, kCaretWidth, height);
}

} // namespace uikit
