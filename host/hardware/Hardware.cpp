/*
 * Gives the library the hardware it expects by registering SpringBoard-named classes whose methods
 * read and write the HardwareState held by springBoard, recording a trace event when a method
 * changes something. attachHardware binds the camera and screen objects to that same state and
 * installs the torch and brightness listeners, and detachHardware undoes it and tears down the
 * brightness overlay, so the two bracket a run. toJson and restoreHardware carry the state across
 * a restart.
 */
#include "host/hardware/Hardware.h"
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "platform/runtime/Runtime.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/SharedApplication.h"
#include <map>
#include <set>

namespace host {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

HardwareState& hardware() { return springBoard().hardware; }

// The answer of every "shared..." class method here: one instance per class, made on first ask,
// living as long as the process. The state is never in it, so a fresh one loses nothing.
Object* sharedInstance(Object* cls, Sel)
{
    // Keyed by class, so each class that uses this as its shared-instance method gets an instance
    // of its own class.
    static auto* made = new std::map<Object*, Ref<Object>>;
    Ref<Object>& slot = (*made)[cls];
    if (!slot)
        slot = runtime::alloc(static_cast<runtime::Class*>(cls));
    return slot.get();
}

// The radio is picked by a pointer to a member of HardwareState; setting it to the value it
// already has records nothing.
void switchRadio(bool HardwareState::*radio, const char* name, bool on)
{
    bool& state = hardware().*radio;
    if (state == on)
        return;
    state = on;
    Trace::shared().record("radioChanged", { { "radio", name }, { "on", on } });
}

bool isInAirplaneMode(Object*, Sel) { return hardware().airplaneMode; }
void setIsInAirplaneMode(Object*, Sel, bool on) { switchRadio(&HardwareState::airplaneMode, "airplane", on); }
bool wiFiEnabled(Object*, Sel) { return hardware().wifi; }
void setWiFiEnabled(Object*, Sel, bool on) { switchRadio(&HardwareState::wifi, "wifi", on); }
bool bluetoothEnabled(Object*, Sel) { return hardware().bluetooth; }
void setBluetoothEnabled(Object*, Sel, bool on) { switchRadio(&HardwareState::bluetooth, "bluetooth", on); }

void setBehaviorOverrideStatus(Object*, Sel, std::int32_t status)
{
    // Only statuses 0 and 1 are accepted; any other value changes nothing and records nothing.
    if (status != 0 && status != 1)
        return;
    // The bulletin board hears every request, even one that leaves the override as it was.
    hardware().doNotDisturb = status == 1;
    Trace::shared().record("doNotDisturbRequested", { { "status", status } });
}

class StatusBarDataManager : public Object {
public:
    std::set<std::int32_t> disabledItems;
};

void setStatusBarItem(Object* self, Sel, std::int32_t item, bool enabled)
{
    if (item < 0 || item >= kStatusBarItemCount)
        return;
    auto& disabled = static_cast<StatusBarDataManager*>(self)->disabledItems;
    // erase returns how many items were removed and insert reports whether the item was new, so
    // disabling item 3 twice records only the first time.
    bool changed = enabled ? disabled.erase(item) > 0 : disabled.insert(item).second;
    if (changed)
        Trace::shared().record("statusBarItemChanged", { { "item", item }, { "enabled", enabled } });
}

// The brightness overlay: a dark square in the middle of the screen, above everything, taking no
// touches, gone kBrightnessHUDDuration after the last change that asked for it.
struct Overlay {
    Ref<uikit::Window> window;
    Ref<uikit::Timer> timer;
};

Overlay& overlay()
{
    static auto* o = new Overlay; // emptied by detachHardware, never destroyed
    return *o;
}

void showOverlay()
{
    Overlay& o = overlay();
    // The window is made on first use and kept, centred: on a 320 by 568 screen its corner is at
    // 81, 205.
    if (!o.window) {
        constexpr quartz::Float side = 158;
        quartz::Rect screen = uikit::Screen::main()->bounds();
        o.window = uikit::Window::make(quartz::makeRect((screen.size.width - side) / 2, (screen.size.height - side) / 2, side, side));
        o.window->setWindowLevel(kStatusBarWindowLevel + 1);
        o.window->setUserInteractionEnabled(false);
        o.window->setBackgroundColor(uikit::Color::white(0, 0.6f).get());
    }
    o.window->setHidden(false);
    // Each call restarts the timer, so the overlay hides kBrightnessHUDDuration after the latest
    // change.
    if (o.timer)
        o.timer->invalidate();
    o.timer = uikit::RunLoop::main().scheduleTimer(kBrightnessHUDDuration, false, [](uikit::Timer*) {
        // The callback looks the overlay up again instead of capturing the window, because
        // detachHardware may have emptied it.
        if (overlay().window)
            overlay().window->setHidden(true);
    });
}

void setBrightnessLevel(Object*, Sel, float level, bool showHUD)
{
    // The brightness is set whether or not the overlay is asked for.
    uikit::Screen::main()->setBrightness(level);
    if (showHUD)
        showOverlay();
}

} // namespace

void registerHardwareClasses()
{
    // A capture class is registered unless the SpringBoard profile omits it, the same test wanted
    // applies to the classes below.
    services::registerCaptureClasses([](std::string_view name) { return !springBoard().omits(std::string(name)); });
    if (wanted("SBBrightnessController"))
        runtime::ClassBuilder("SBBrightnessController", "NSObject")
            .instancesOf<Object>()
            .classMethod("sharedBrightnessController", &sharedInstance)
            .method("_setBrightnessLevel:showHUD:", &setBrightnessLevel)
            .registerClass();
    if (wanted("BBSettingsGateway"))
        runtime::ClassBuilder("BBSettingsGateway", "NSObject").instancesOf<Object>().method("setBehaviorOverrideStatus:", &setBehaviorOverrideStatus).registerClass();
    if (wanted("SBStatusBarDataManager"))
        runtime::ClassBuilder("SBStatusBarDataManager", "NSObject")
            .instancesOf<StatusBarDataManager>()
            .classMethod("sharedDataManager", &sharedInstance)
            .method("setStatusBarItem:enabled:", &setStatusBarItem)
            .registerClass();
    // The three radio switches: a shared instance, a getter and a setter each.
    struct Radio {
        const char* className;
        const char* sharedSelector;
        const char* getter;
        runtime::TypedImp get;
        const char* setter;
        runtime::TypedImp set;
    };
    for (const Radio& r : { Radio { "SBTelephonyManager", "sharedTelephonyManager", "isInAirplaneMode", &isInAirplaneMode, "setIsInAirplaneMode:", &setIsInAirplaneMode },
             Radio { "SBWiFiManager", "sharedInstance", "wiFiEnabled", &wiFiEnabled, "setWiFiEnabled:", &setWiFiEnabled },
             Radio { "BluetoothManager", "sharedInstance", "enabled", &bluetoothEnabled, "setEnabled:", &setBluetoothEnabled } })
        if (wanted(r.className))
            runtime::ClassBuilder(r.className, "NSObject")
                .instancesOf<Object>()
                .classMethod(r.sharedSelector, &sharedInstance)
                .method(r.getter, r.get)
                .method(r.setter, r.set)
                .registerClass();
}

void attachHardware()
{
    HardwareState& h = hardware();
    // From here on the capture classes, the screen and the application's backlight level all read
    // and write this state.
    services::bindCaptureHardware(&h.cameras);
    uikit::Screen::main()->bindBrightness(&h.brightness);
    // The cached backlight level starts from the state's brightness; the listener below keeps it
    // in step after that.
    uikit::SharedApplication::shared()->currentBacklightLevel = h.brightness;
    services::setTorchListener([](const services::CaptureHardware& camera) {
        Trace::shared().record("torchChanged", { { "camera", camera.position }, { "mode", camera.torchMode } });
    });
    uikit::Screen::setBrightnessListener([](quartz::Float level) {
        // SpringBoard keeps the application's cached backlight level in step with the panel.
        uikit::SharedApplication::shared()->currentBacklightLevel = level;
        // Goes through decimal so the recorded level is the short form of the float, such as 0.5.
        Trace::shared().record("brightnessChanged", { { "level", decimal(level) } });
    });
}

void detachHardware()
{
    // The listeners go first, so unbinding the hardware below cannot record anything.
    services::setTorchListener({});
    uikit::Screen::setBrightnessListener({});
    services::bindCaptureHardware(nullptr);
    uikit::Screen::main()->bindBrightness(nullptr);
    Overlay& o = overlay();
    if (o.timer)
        o.timer->invalidate();
    o = {};
}

bool brightnessOverlayShown()
{
    const Overlay& o = overlay();
    return o.window && !o.window->isHidden();
}

nlohmann::json toJson(const HardwareState& h)
{
    nlohmann::json torches = nlohmann::json::object();
    // Torch modes are keyed by camera position, the same key restoreHardware looks up.
    for (const services::CaptureHardware& camera : h.cameras)
        torches[camera.position] = camera.torchMode;
    return { { "torches", std::move(torches) }, { "brightness", decimal(h.brightness) }, { "wifi", h.wifi },
        { "bluetooth", h.bluetooth }, { "airplaneMode", h.airplaneMode }, { "doNotDisturb", h.doNotDisturb } };
}

void restoreHardware(HardwareState& h, const nlohmann::json& j)
{
    // Anything that is not an object leaves the state as it was; within an object, a missing or
    // mistyped key leaves its value alone.
    if (!j.is_object())
        return;
    if (auto torches = j.find("torches"); torches != j.end() && torches->is_object())
        for (services::CaptureHardware& camera : h.cameras)
            if (auto mode = torches->find(camera.position); mode != torches->end() && mode->is_number_integer()
                && camera.hasFlash && mode->get<std::int64_t>() >= 0 && mode->get<std::int64_t>() <= 2)
                camera.torchMode = mode->get<std::int32_t>();
    // Brightness outside 0 to 1 is ignored.
    if (auto b = j.find("brightness"); b != j.end() && b->is_number() && b->get<double>() >= 0 && b->get<double>() <= 1)
        h.brightness = b->get<quartz::Float>();
    for (auto [key, field] : { std::pair { "wifi", &HardwareState::wifi }, std::pair { "bluetooth", &HardwareState::bluetooth },
             std::pair { "airplaneMode", &HardwareState::airplaneMode }, std::pair { "doNotDisturb", &HardwareState::doNotDisturb } })
        if (auto v = j.find(key); v != j.end() && v->is_boolean())
            h.*field = v->get<bool>();
}

} // namespace host
