/*
 * Registers "UISlider" and forwards its runtime methods and touch events to Slider, which holds
 * the value inside a minimum to maximum range. beginTouch decides whether the finger has hold of
 * the thumb. trackTouch maps the finger's x to a value and reports changes through ControlTargets.
 * endTouch either applies the last position as a lift or settles a cancel. The range setters keep
 * the minimum no greater than the maximum and re-clamp the value after each change.
 */
#include "platform/uikit/Slider.h"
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

Slider* S(Object* o) { return static_cast<Slider*>(o); }
runtime::Class* sliderClass();

Object* initWithFrame(Object* o, Sel cmd, Rect frame) { return runtime::sendSuper<Object*>(sliderClass(), o, cmd, frame); }
Float value(Object* o, Sel) { return S(o)->value(); }
void setValue(Object* o, Sel, Float v) { S(o)->setValue(v); }
Float minimumValue(Object* o, Sel) { return S(o)->minimumValue(); }
void setMinimumValue(Object* o, Sel, Float v) { S(o)->setMinimumValue(v); }
Float maximumValue(Object* o, Sel) { return S(o)->maximumValue(); }
void setMaximumValue(Object* o, Sel, Float v) { S(o)->setMaximumValue(v); }
bool isContinuous(Object* o, Sel) { return S(o)->isContinuous(); }
void setContinuous(Object* o, Sel, bool c) { S(o)->setContinuous(c); }
void addTarget(Object* o, Sel, Object* target, Sel action, std::uint32_t events) { S(o)->addTarget(target, action, events); }

// The touch's location in the slider's own coordinates, which thumbRect and valueAt also use.
Point where(Object* o, Object* touches) { return touchLocation(touches, S(o)); }
// None of them climbs to the superview: the slider keeps the touches that begin on it.
void touchesBegan(Object* o, Sel, Object* touches, Object*) { S(o)->beginTouch(where(o, touches)); }
void touchesMoved(Object* o, Sel, Object* touches, Object*) { S(o)->trackTouch(where(o, touches), false); }
void touchesEnded(Object* o, Sel, Object* touches, Object*) { S(o)->endTouch(where(o, touches), false); }
void touchesCancelled(Object* o, Sel, Object* touches, Object*) { S(o)->endTouch(where(o, touches), true); }

runtime::Class* sliderClass()
{
    // The comma operator registers "UIView" before this class names it as its superclass.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UISlider", "UIView"))
                                     .instancesOf<Slider>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("value", &value)
                                     .method("setValue:", &setValue)
                                     .method("minimumValue", &minimumValue)
                                     .method("setMinimumValue:", &setMinimumValue)
                                     .method("maximumValue", &maximumValue)
                                     .method("setMaximumValue:", &setMaximumValue)
                                     .method("isContinuous", &isContinuous)
                                     .method("setContinuous:", &setContinuous)
                                     .method("addTarget:action:forControlEvents:", &addTarget)
                                     .method("touchesBegan:withEvent:", &touchesBegan)
                                     .method("touchesMoved:withEvent:", &touchesMoved)
                                     .method("touchesEnded:withEvent:", &touchesEnded)
                                     .method("touchesCancelled:withEvent:", &touchesCancelled)
                                     .registerClass();
    return cls;
}

[[maybe_unused]] const bool g_registered = sliderClass() != nullptr;

} // namespace

Ref<Slider> Slider::make(Rect frame)
{
    // Ensures registration before View::make looks up "UISlider".
    sliderClass();
    Ref<View> v = View::make("UISlider", frame);
    return Ref<Slider>(static_cast<Slider*>(v.get()));
}

void Slider::setValue(Float v)
{
    if (std::isnan(v))
        return;
    // Using max(min, max) as the upper bound keeps std::clamp's lower-not-above-upper requirement.
    // With range 0 to 1, a value of 2 becomes 1. NaN is rejected first because clamping would not
    // remove it.
    m_value = std::clamp(v, m_minimum, std::max(m_minimum, m_maximum));
}

// A range set backwards is held empty at its minimum, so the value always has one place to be.
void Slider::setMinimumValue(Float v)
{
    if (std::isnan(v))
        return;
    m_minimum = v;
    // With range 0 to 1, setMinimumValue(5) raises the maximum to 5 and moves the value to 5.
    // Re-clamping here notifies no target.
    m_maximum = std::max(m_maximum, v);
    setValue(m_value);
}

void Slider::setMaximumValue(Float v)
{
    if (std::isnan(v))
        return;
    m_maximum = v;
    m_minimum = std::min(m_minimum, v);
    setValue(m_value);
}

void Slider::addTarget(Object* target, Sel action, std::uint32_t events) { m_targets.add(target, action, events, UIControlEventValueChanged); }

Rect Slider::thumbRect() const
{
    const Rect b = bounds();
    const Float r = kThumbDiameter / 2;
    // Example: width 223 gives travel 200. A value of 0.25 in range 0 to 1 puts the centre at 11.5
    // + 50 = 61.5. An empty range puts the thumb at the left end.
    const Float travel = std::max(Float(0), b.size.width - kThumbDiameter);
    const Float span = m_maximum - m_minimum;
    const Float fraction = span > 0 ? (m_value - m_minimum) / span : 0;
    const Float cx = b.origin.x + r + fraction * travel;
    const Float cy = b.origin.y + b.size.height / 2;
    return quartz::makeRect(cx - r, cy - r, kThumbDiameter, kThumbDiameter);
}

Float Slider::valueAt(Float x) const
{
    // The inverse of thumbRect: with travel 200, x = 111.5 gives (111.5 - 11.5) / 200 = 0.5. The
    // negated test also catches a zero, negative or NaN travel.
    const Float travel = bounds().size.width - kThumbDiameter;
    if (!(travel > 0))
        return m_minimum;
    const Float fraction = std::clamp((x - bounds().origin.x - kThumbDiameter / 2) / travel, Float(0), Float(1));
    return m_minimum + fraction * (m_maximum - m_minimum);
}

void Slider::beginTouch(Point p)
{
    const Rect thumb = thumbRect();
    // The hit area is the thumb grown by kThumbSlop on every side.
    const Rect grab = quartz::makeRect(thumb.origin.x - kThumbSlop, thumb.origin.y - kThumbSlop, thumb.size.width + 2 * kThumbSlop,
        thumb.size.height + 2 * kThumbSlop);
    // A touch outside the hit area leaves tracking off, and every later move and end returns at
    // once.
    m_tracking = quartz::rectContainsPoint(grab, p);
    // Kept so a non-continuous slider can compare against it at the lift or on cancel.
    m_valueAtDown = m_value;
}

void Slider::trackTouch(Point p, bool lifted)
{
    if (!m_tracking)
        return;
    Ref<Slider> protector(this); // an action may take the slider away
    const Float before = m_value;
    setValue(valueAt(p.x));
    // A continuous slider reports each move that changes the value. A non-continuous one reports
    // only at the lift, and only if the value differs from where the finger went down.
    if (m_continuous && m_value != before)
        m_targets.send(this);
    else if (!m_continuous && lifted && m_value != m_valueAtDown)
        m_targets.send(this);
}

void Slider::endTouch(Point p, bool cancelled)
{
    if (!m_tracking)
        return;
    Ref<Slider> protector(this);
    if (cancelled) {
        // The finger left where the thumb was last shown; a slider that reports only at the lift
        // still owes its target the value it now shows.
        m_tracking = false;
        if (!m_continuous && m_value != m_valueAtDown)
            m_targets.send(this);
        return;
    }
    // The lift position is applied as a final move with lifted set to true, and tracking is
    // cleared only after any report.
    trackTouch(p, true);
    m_tracking = false;
}

} // namespace uikit
