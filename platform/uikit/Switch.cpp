/*
 * Registers "UISwitch", forces its frame to one fixed size, and turns touches into a flip or a
 * drag of the knob. m_knobPosition runs from 0 (off side) to 1 (on side) along the travel. Moves
 * change it, and endTouch settles it to a side, sending value-changed only when m_on actually
 * changes. "setOn:" goes through "setOn:animated:", which ignores the animated flag. Setting the
 * value and cancelling both snap the knob to the current value.
 */
#include "platform/uikit/Switch.h"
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

struct Selectors {
    Sel isOn { "isOn" }, setOnAnimated { "setOn:animated:" };
    Sel onTintColor { "onTintColor" }, setOnTintColor { "setOnTintColor:" };
    Sel addTarget { "addTarget:action:forControlEvents:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

Switch* S(Object* o) { return static_cast<Switch*>(o); }

// The phone's switch has one size whatever it is asked for.
Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // The origin asked for is kept; only the size is replaced.
    const Rect fixed = quartz::makeRect(frame.origin.x, frame.origin.y, kSwitchWidth, kSwitchHeight);
    return runtime::sendSuper<Object*>(switchClass(), o, cmd, fixed);
}
bool isOn(Object* o, Sel) { return S(o)->m_on; }
void setOnAnimated(Object* o, Sel, bool on, bool)
{
    // Setting the value from code sends nothing to the targets.
    S(o)->m_on = on;
    S(o)->cancelTouch(); // the knob goes to the new side, even under a finger
}
void setOn(Object* o, Sel, bool on) { runtime::send<void>(o, sels().setOnAnimated, on, false); }
Object* onTintColor(Object* o, Sel) { return S(o)->m_onTintColor.get(); }
void setOnTintColor(Object* o, Sel, Object* c) { S(o)->m_onTintColor = static_cast<Color*>(c); }
void addTarget(Object* o, Sel, Object* target, Sel action, std::uint32_t events)
{
    S(o)->m_targets.add(target, action, events, UIControlEventValueChanged);
}

// None of them climbs to the superview: the switch keeps the touches that begin on it.
void touchesBegan(Object* o, Sel, Object* touches, Object*) { S(o)->beginTouch(touchLocation(touches, S(o))); }
void touchesMoved(Object* o, Sel, Object* touches, Object*) { S(o)->moveTouch(touchLocation(touches, S(o))); }
void touchesEnded(Object* o, Sel, Object* touches, Object*) { S(o)->endTouch(touchLocation(touches, S(o))); }
// A cancel ignores the finger's location and puts the knob back on the current value's side.
void touchesCancelled(Object* o, Sel, Object*, Object*) { S(o)->cancelTouch(); }

[[maybe_unused]] const bool g_registered = switchClass() != nullptr;

} // namespace

runtime::Class* switchClass()
{
    // viewClass() runs first so "UIView" is registered before it is named as the superclass.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UISwitch", "UIView"))
                                     .instancesOf<Switch>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("isOn", &isOn)
                                     .method("setOn:", &setOn)
                                     .method("setOn:animated:", &setOnAnimated)
                                     .method("onTintColor", &onTintColor)
                                     .method("setOnTintColor:", &setOnTintColor)
                                     .method("addTarget:action:forControlEvents:", &addTarget)
                                     .method("touchesBegan:withEvent:", &touchesBegan)
                                     .method("touchesMoved:withEvent:", &touchesMoved)
                                     .method("touchesEnded:withEvent:", &touchesEnded)
                                     .method("touchesCancelled:withEvent:", &touchesCancelled)
                                     .registerClass();
    return cls;
}

Ref<Switch> Switch::make(Point origin)
{
    // Registration is made certain before View::make looks up "UISwitch" by name.
    switchClass();
    Ref<View> v = View::make("UISwitch", quartz::makeRect(origin.x, origin.y, kSwitchWidth, kSwitchHeight));
    return Ref<Switch>(static_cast<Switch*>(v.get()));
}

bool Switch::isOn() const { return runtime::send<bool>(this, sels().isOn); }
void Switch::setOn(bool on, bool animated) { runtime::send<void>(this, sels().setOnAnimated, on, animated); }
Color* Switch::onTintColor() const { return static_cast<Color*>(runtime::send<Object*>(this, sels().onTintColor)); }
void Switch::setOnTintColor(Color* c) { runtime::send<void>(this, sels().setOnTintColor, c); }
void Switch::addTarget(Object* target, Sel action, std::uint32_t events) { runtime::send<void>(this, sels().addTarget, target, action, events); }

Float Switch::travel() const
{
    const Rect b = bounds();
    // The knob is a square as tall as the switch, so it travels the width minus the height. A 80
    // by 30 switch gives 50, and a switch taller than it is wide gives 0.
    return std::max(Float(0), b.size.width - b.size.height);
}

Rect Switch::knobRect() const
{
    const Rect b = bounds();
    const Float d = b.size.height;
    // Position 0.5 on that 80 by 30 switch puts the knob's left edge 25 points in.
    return quartz::makeRect(b.origin.x + m_knobPosition * travel(), b.origin.y, d, d);
}

void Switch::beginTouch(Point p)
{
    m_tracking = true;
    m_dragging = false;
    m_downX = p.x;
    m_knobAtDown = m_knobPosition;
}

void Switch::moveTouch(Point p)
{
    if (!m_tracking)
        return;
    const Float moved = p.x - m_downX;
    // Once the finger has moved more than kSwitchTapSlop, the touch stays a drag, even if the
    // finger comes back.
    m_dragging = m_dragging || std::abs(moved) > kSwitchTapSlop;
    if (!m_dragging || !(travel() > 0))
        return;
    // Moves are measured from the knob's place at touch-down. With travel 50, starting at 0, a
    // move of 30 gives 0.6. Zero travel skips this, avoiding a division by zero.
    m_knobPosition = std::clamp(m_knobAtDown + moved / travel(), Float(0), Float(1));
}

void Switch::endTouch(Point p)
{
    if (!m_tracking)
        return;
    // The lift point is applied first so the final movement counts toward the tap-or-drag
    // decision.
    moveTouch(p);
    m_tracking = false;
    // A tap flips; a drag leaves the value on the side the knob's centre was let go (the middle
    // itself keeps the value).
    bool on = m_on;
    if (!m_dragging)
        on = !m_on;
    else if (m_knobPosition != Float(0.5))
        on = m_knobPosition > Float(0.5);
    // The knob snaps to a side even when the value is unchanged and the method returns below.
    m_knobPosition = on ? 1 : 0;
    if (on == m_on)
        return;
    Ref<Switch> protector(this); // an action may take the switch away
    // The value is set before the send so an action that reads isOn sees the new value.
    m_on = on;
    m_targets.send(this);
}

void Switch::cancelTouch()
{
    m_tracking = false;
    m_dragging = false;
    m_knobPosition = m_on ? 1 : 0;
}

} // namespace uikit
