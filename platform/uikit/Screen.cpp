/*
 * Registers a "UIScreen" runtime class whose methods forward to a single process-wide Screen. The
 * brightness setter filters its input before storing it, then tells one process-wide listener
 * about the change.
 */
#include "platform/uikit/Screen.h"
#include "platform/runtime/Runtime.h"
#include <algorithm>
#include <cmath>

namespace uikit {

namespace {

using runtime::Object;
using runtime::Sel;

// The receiver is ignored: every "mainScreen" send answers the same Screen, created on first use.
Object* mainScreen(Object*, Sel) { return Screen::main(); }
quartz::Rect screenBounds(Object* self, Sel) { return static_cast<Screen*>(self)->bounds(); }
quartz::Float screenScale(Object* self, Sel) { return static_cast<Screen*>(self)->scale(); }
quartz::Float screenBrightness(Object* self, Sel) { return static_cast<Screen*>(self)->brightness(); }
void setScreenBrightness(Object* self, Sel, quartz::Float level) { static_cast<Screen*>(self)->setBrightness(level); }

// Starts empty until setBrightnessListener stores a function. That is why setBrightness tests it
// before calling.
std::function<void(quartz::Float)>& brightnessListener()
{
    static auto* listener = new std::function<void(quartz::Float)>; // lives as long as the process
    return *listener;
}

runtime::Class* screenClass()
{
    // Built and registered once, on the first call, under the static-local initialisation
    // guarantee.
    static runtime::Class* cls = runtime::ClassBuilder("UIScreen", "NSObject")
                                     .instancesOf<Screen>()
                                     .classMethod("mainScreen", &mainScreen)
                                     .method("bounds", &screenBounds)
                                     .method("scale", &screenScale)
                                     .method("brightness", &screenBrightness)
                                     .method("setBrightness:", &setScreenBrightness)
                                     .registerClass();
    return cls;
}

// Calls screenClass during static initialisation so "UIScreen" exists before any code looks it up
// by name.
[[maybe_unused]] const bool g_registered = screenClass() != nullptr;

} // namespace

Screen* Screen::main()
{
    // Allocated through the runtime so the object is an instance of the registered class, and
    // messages sent to it find the methods above.
    static Screen* screen = static_cast<Screen*>(runtime::alloc(screenClass()).leak()); // never released
    return screen;
}

void Screen::setBrightness(quartz::Float level)
{
    if (std::isnan(level))
        return;
    // Clamping comes before the equality test. If the stored level is already 1, a request for 1.7
    // clamps to 1 and returns here without notifying the listener.
    level = std::clamp(level, quartz::Float(0), quartz::Float(1));
    if (level == *m_brightness)
        return;
    *m_brightness = level;
    // Runs only after the store, and receives the clamped level.
    if (brightnessListener())
        brightnessListener()(level);
}

void Screen::setBrightnessListener(std::function<void(quartz::Float)> listener) { brightnessListener() = std::move(listener); }

} // namespace uikit
