/*
 * Implements "UIButton": a view with one centred title label that highlights while a finger is
 * inside it and sends its targets' actions when the finger lifts inside. The runtime methods work
 * on Button's members, and the C++ wrappers reach them through sends so replacement methods are
 * honoured. Touches arrive from the application's router in order: began, moved, then ended or
 * cancelled.
 */
#include "platform/uikit/Button.h"
#include "platform/uikit/Touch.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Selectors {
    Sel setTitle { "setTitle:forState:" }, titleForState { "titleForState:" }, titleLabel { "titleLabel" };
    Sel isHighlighted { "isHighlighted" }, addTarget { "addTarget:action:forControlEvents:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

Button* B(Object* o) { return static_cast<Button*>(o); }
runtime::Class* buttonClass();

// Runs UIView's initialiser first, then adds a label covering the frame; the label ignores touches
// so they reach the button.
Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    Object* made = runtime::sendSuper<Object*>(buttonClass(), o, cmd, frame);
    if (!made)
        return nullptr;
    Ref<Label> label = Label::make(quartz::makeRect(0, 0, frame.size.width, frame.size.height));
    label->setTextAlignment(1);
    label->setFont(Font::boldSystemFont(19).get());
    label->setBackgroundColor(Color::clearColor());
    label->setUserInteractionEnabled(false); // the button takes the touch
    B(made)->m_titleLabel = label;
    B(made)->addSubview(label.get());
    return made;
}

// Keeps the label filling the bounds after resizes.
void layoutSubviews(Object* o, Sel)
{
    Rect b = B(o)->bounds();
    B(o)->m_titleLabel->setFrame(quartz::makeRect(0, 0, b.size.width, b.size.height));
}

// The state argument is ignored: one title serves every state.
void setTitle(Object* o, Sel, std::string title, std::uint32_t) { B(o)->m_titleLabel->setText(title); }
std::string titleForState(Object* o, Sel, std::uint32_t) { return B(o)->m_titleLabel->text(); }
Object* titleLabel(Object* o, Sel) { return B(o)->m_titleLabel.get(); }
bool isHighlighted(Object* o, Sel) { return B(o)->m_highlighted; }
void addTarget(Object* o, Sel, Object* target, Sel action, std::uint32_t events)
{
    B(o)->m_targets.add(target, action, events, UIControlEventTouchUpInside);
}

// True only when the set has a touch and its location, in the button's coordinates, lies within
// the bounds.
bool inside(Object* o, Object* touches)
{
    return static_cast<TouchSet*>(touches)->anyObject() && quartz::rectContainsPoint(B(o)->bounds(), touchLocation(touches, B(o)));
}
void touchesBegan(Object* o, Sel, Object* touches, Object*) { B(o)->setHighlighted(inside(o, touches)); }
void touchesMoved(Object* o, Sel, Object* touches, Object*) { B(o)->setHighlighted(inside(o, touches)); }
// The highlight is cleared before the actions run, and actions fire only for a lift inside the
// bounds.
void touchesEnded(Object* o, Sel, Object* touches, Object*)
{
    // Keeps the button alive while actions run, since they may drop its other owners.
    Ref<Button> protect(B(o));
    B(o)->setHighlighted(false);
    if (inside(o, touches))
        B(o)->sendActions();
}
void touchesCancelled(Object* o, Sel, Object*, Object*) { B(o)->setHighlighted(false); }

runtime::Class* buttonClass()
{
    // Registering "UIView" first lets the subclass find its superclass; the static builds the
    // class once.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UIButton", "UIView"))
                                     .instancesOf<Button>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("layoutSubviews", &layoutSubviews)
                                     .method("setTitle:forState:", &setTitle)
                                     .method("titleForState:", &titleForState)
                                     .method("titleLabel", &titleLabel)
                                     .method("isHighlighted", &isHighlighted)
                                     .method("addTarget:action:forControlEvents:", &addTarget)
                                     .method("touchesBegan:withEvent:", &touchesBegan)
                                     .method("touchesMoved:withEvent:", &touchesMoved)
                                     .method("touchesEnded:withEvent:", &touchesEnded)
                                     .method("touchesCancelled:withEvent:", &touchesCancelled)
                                     .registerClass();
    return cls;
}

[[maybe_unused]] const bool g_registered = buttonClass() != nullptr;

} // namespace

Button::~Button() = default;

// Ensures the class is registered before View::make looks it up by name.
Ref<Button> Button::make(Rect frame, const std::string& title)
{
    buttonClass();
    Ref<View> v = View::make("UIButton", frame);
    auto* button = static_cast<Button*>(v.get());
    button->setTitle(title);
    return Ref<Button>(button);
}

std::string Button::title() const { return runtime::send<std::string>(this, sels().titleForState, UIControlStateNormal); }
void Button::setTitle(const std::string& t) { runtime::send<void>(this, sels().setTitle, t, UIControlStateNormal); }
void Button::addTarget(Object* target, Sel action)
{
    runtime::send<void>(this, sels().addTarget, target, action, UIControlEventTouchUpInside);
}

// Repeated values change nothing; highlighting dims the button to kHighlightAlpha and
// un-highlighting restores full opacity.
void Button::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    setAlpha(highlighted ? kHighlightAlpha : 1);
}

void Button::sendActions()
{
    m_targets.send(this);
}

} // namespace uikit
