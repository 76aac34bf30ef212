#pragma once
// "UIScreen": the main screen ("mainScreen", class method Object*()). Its bounds are set once by
// whoever boots the device (320 x 480 or 320 x 568 points); "bounds" Rect, "scale" Float (2).
//
// "brightness" Float() / "setBrightness:" void(Float): the panel's brightness, 0 (darkest) to 1;
// a value outside is clamped, one that is not a number ignored. The level belongs to the device's
// hardware rather than to this object: whoever boots the device binds it to a store of its own
// (`bindBrightness`), so the level can outlive the program that set it, as on the phone. Unbound,
// the screen keeps a level of its own (0.5).

#include "platform/quartz/Geometry.h"
#include "platform/runtime/Object.h"
#include <functional>

namespace uikit {

class Screen : public runtime::Object {
public:
    static Screen* main(); // lives as long as the process

    quartz::Rect bounds() const { return m_bounds; }
    void setBounds(quartz::Rect bounds) { m_bounds = bounds; }
    quartz::Float scale() const { return m_scale; }

    quartz::Float brightness() const { return *m_brightness; }
    void setBrightness(quartz::Float);
    // Nothing: the screen's own level again. The store must outlive the binding.
    void bindBrightness(quartz::Float* level) { m_brightness = level ? level : &m_ownBrightness; }
    // Hears each real change of the level (the host's event trace); the platform cannot know it.
    static void setBrightnessListener(std::function<void(quartz::Float level)>);

private:
    quartz::Rect m_bounds { { 0, 0 }, { 320, 480 } };
    quartz::Float m_scale = 2;
    quartz::Float m_ownBrightness = 0.5f;
    quartz::Float* m_brightness = &m_ownBrightness;
};

} // namespace uikit
