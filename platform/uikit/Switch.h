#pragma once
// "UISwitch": the phone's on/off switch, always kSwitchWidth x kSwitchHeight points
// ("initWithFrame:" keeps the origin and forces the size). Registered (exact C++ types):
//   "initWithFrame:" Object*(Rect)   "isOn" bool()   "setOn:" void(bool)
//   "setOn:animated:" void(bool, bool)   (the knob moves at once; no animation is drawn)
//   "onTintColor" / "setOnTintColor:" Object* (a "UIColor"; nothing: the phone's blue)
//   "addTarget:action:forControlEvents:" void(Object*, Sel, std::uint32_t) for
//   UIControlEventValueChanged; the action is void(Object* sender).
//
// Touches, as on the phone. A tap (the finger lifted within kSwitchTapSlop of where it went down)
// flips the switch. A finger that moves further drags the knob along its travel, the width less
// the knob's diameter; at the lift the side the knob's centre is on decides the value. A cancelled
// touch puts the knob back and changes nothing. Value-changed is sent only when a finger changed
// the value, once, at the lift; "setOn:" from code never sends it. The switch keeps every touch
// that begins on it: none climbs to the views behind.
//
//   |<-- knob -->|                                     knob position 0: off, 1: on
//   |<------------------ 79 points ------------------->|   x of the knob = position x (79 - 27)

#include "platform/uikit/Color.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/View.h"

namespace uikit {

inline constexpr Float kSwitchWidth = 79;
inline constexpr Float kSwitchHeight = 27;
inline constexpr Float kSwitchTapSlop = 4;

class Switch : public View {
public:
    static runtime::Ref<Switch> make(Point origin); // "UISwitch" + "initWithFrame:"

    bool isOn() const;
    void setOn(bool on, bool animated = false);
    Color* onTintColor() const;
    void setOnTintColor(Color*);
    void addTarget(runtime::Object* target, runtime::Sel action, std::uint32_t events);
    bool isTracking() const { return m_tracking; }

    // Where the knob is shown, 0 (off) to 1 (on): the value's side, or under a dragging finger.
    Float knobPosition() const { return m_knobPosition; }
    // The round knob's frame in the switch's own coordinates, for drawing.
    Rect knobRect() const;

    // Behind the registered implementations.
    void beginTouch(Point);
    void moveTouch(Point);
    void endTouch(Point);
    void cancelTouch();
    bool m_on = false;
    runtime::Ref<Color> m_onTintColor;
    ControlTargets m_targets;

private:
    Float travel() const;
    Float m_knobPosition = 0;
    Float m_knobAtDown = 0;
    Float m_downX = 0;
    bool m_tracking = false;
    bool m_dragging = false;
};

runtime::Class* switchClass(); // "UISwitch"

} // namespace uikit
