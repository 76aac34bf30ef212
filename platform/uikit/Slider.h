#pragma once
// "UISlider": a horizontal track with a round thumb that a finger drags between the minimum and
// the maximum value. Registered (exact C++ types): "initWithFrame:" Object*(Rect), "value" /
// "setValue:" Float (clamped to the range; not a number is ignored), "minimumValue" /
// "setMinimumValue:", "maximumValue" / "setMaximumValue:" Float, "isContinuous" / "setContinuous:"
// bool, "addTarget:action:forControlEvents:" void(Object*, Sel, std::uint32_t) for
// UIControlEventValueChanged; the action is void(Object* sender).
//
// Touches, as on the phone: a finger that goes down on the thumb (or within kThumbSlop of it)
// drags it; the thumb's centre follows the finger's x along the track, which runs between the
// thumb's half-widths at either end:
//
//   |<-r->|<-------------- width - 2r -------------->|<-r->|     r = kThumbDiameter / 2
//         min                                       max
//   value = min + (x - r) / (width - 2r) * (max - min), held to the range
//
// A continuous slider sends value-changed for every change while the finger moves; one that is not
// sends it once at the lift when the value changed. A finger that goes down elsewhere on the slider
// moves nothing. The slider keeps every touch that begins on it: none climbs to the views behind.

#include "platform/uikit/Control.h"
#include "platform/uikit/View.h"

namespace uikit {

inline constexpr Float kThumbDiameter = 23;
inline constexpr Float kThumbSlop = 8;
inline constexpr Float kSliderTrackHeight = 9;

class Slider : public View {
public:
    static runtime::Ref<Slider> make(Rect frame);

    Float value() const { return m_value; }
    void setValue(Float);
    Float minimumValue() const { return m_minimum; }
    void setMinimumValue(Float);
    Float maximumValue() const { return m_maximum; }
    void setMaximumValue(Float);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    void addTarget(runtime::Object* target, runtime::Sel action, std::uint32_t events);
    bool isTracking() const { return m_tracking; }

    // The thumb's frame in the slider's own coordinates, for drawing and touches.
    Rect thumbRect() const;

    // Behind the registered implementations.
    void trackTouch(Point, bool lifted);
    void beginTouch(Point);
    void endTouch(Point, bool cancelled);

private:
    Float valueAt(Float x) const;
    Float m_value = 0, m_minimum = 0, m_maximum = 1;
    Float m_valueAtDown = 0;
    bool m_continuous = true;
    bool m_tracking = false;
    ControlTargets m_targets;
};

} // namespace uikit
