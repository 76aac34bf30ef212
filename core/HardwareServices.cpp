/*
 * Reaches hardware and system state by sending messages to host classes named by string. Each
 * accessor keeps its own static class pointer, which hostClass uses as a cache. Singletons are
 * fetched through a class accessor on every call, not held. The torch is changed in a lock, set,
 * unlock order. The older backlight level is read from an object's field rather than through a
 * message. A settings gateway is allocated and initialised afresh for each override request.
 */
#include "core/HardwareServices.h"
#include "core/Services.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/Capture.h"
#include <string>

namespace ombrel::services {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Selectors {
    Sel devicesWithMediaType { "devicesWithMediaType:" }, hasFlash { "hasFlash" }, torchMode { "torchMode" };
    Sel lockForConfiguration { "lockForConfiguration:" }, setTorchMode { "setTorchMode:" };
    Sel unlockForConfiguration { "unlockForConfiguration" };
    Sel mainScreen { "mainScreen" }, brightness { "brightness" }, setBrightness { "setBrightness:" };
    Sel sharedApplication { "sharedApplication" };
    Sel sharedBrightnessController { "sharedBrightnessController" }, setBrightnessLevel { "_setBrightnessLevel:showHUD:" };
    Sel init { "init" }, setBehaviorOverrideStatus { "setBehaviorOverrideStatus:" };
    Sel sharedDataManager { "sharedDataManager" }, setStatusBarItem { "setStatusBarItem:enabled:" };
    Sel sharedTelephonyManager { "sharedTelephonyManager" }, isInAirplaneMode { "isInAirplaneMode" };
    Sel setIsInAirplaneMode { "setIsInAirplaneMode:" }, sharedInstance { "sharedInstance" };
    Sel wiFiEnabled { "wiFiEnabled" }, setWiFiEnabled { "setWiFiEnabled:" };
    Sel enabled { "enabled" }, setEnabled { "setEnabled:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// Looks the class up through the caller's cache, then sends it the class accessor that answers the
// shared object.
Object* shared(const char* className, runtime::Class*& cache, Sel accessor)
{
    return runtime::send<Object*>(hostClass(className, cache), accessor);
}

Object* mainScreen()
{
    // Each accessor has its own cache, so one class name's lookup never fills another's slot.
    static runtime::Class* cls = nullptr;
    return shared("UIScreen", cls, sels().mainScreen);
}

Object* telephony()
{
    static runtime::Class* cls = nullptr;
    return shared("SBTelephonyManager", cls, sels().sharedTelephonyManager);
}

Object* wiFi()
{
    static runtime::Class* cls = nullptr;
    return shared("SBWiFiManager", cls, sels().sharedInstance);
}

Object* bluetooth()
{
    static runtime::Class* cls = nullptr;
    return shared("BluetoothManager", cls, sels().sharedInstance);
}

} // namespace

std::vector<Ref<Object>> videoDevices()
{
    static runtime::Class* cls = nullptr;
    // The video media type is passed as a std::string argument of devicesWithMediaType:.
    return runtime::send<std::vector<Ref<Object>>>(hostClass("AVCaptureDevice", cls), sels().devicesWithMediaType,
        std::string(::services::AVMediaTypeVideo));
}

bool hasFlash(Object* device) { return runtime::send<bool>(device, sels().hasFlash); }

bool isTorchLit(Object* device)
{
    // Compared against off only, so every other mode the device answers counts as lit.
    return runtime::send<std::int32_t>(device, sels().torchMode) != ::services::AVCaptureTorchModeOff;
}

void setTorchLit(Object* device, bool lit)
{
    // A null error pointer is passed; the bool answer is dropped.
    runtime::send<bool>(device, sels().lockForConfiguration, static_cast<Object*>(nullptr));
    runtime::send(device, sels().setTorchMode, lit ? ::services::AVCaptureTorchModeOn : ::services::AVCaptureTorchModeOff);
    // Sent after the mode change, closing the configuration lock taken two steps earlier.
    runtime::send(device, sels().unlockForConfiguration);
}

float screenBrightness() { return runtime::send<float>(mainScreen(), sels().brightness); }
void setScreenBrightness(float level) { runtime::send(mainScreen(), sels().setBrightness, level); }

float currentBacklightLevel()
{
    static runtime::Class* cls = nullptr;
    Object* application = shared("UIApplication", cls, sels().sharedApplication);
    // ivarAddress answers null when the object lacks the field; the level is then 0.
    const float* level = runtime::ivarAddress<float>(application, "_currentBacklightLevel");
    return level ? *level : 0;
}

void setBacklightLevelWithoutOverlay(float level)
{
    static runtime::Class* cls = nullptr;
    // false is the showHUD: argument.
    runtime::send(shared("SBBrightnessController", cls, sels().sharedBrightnessController), sels().setBrightnessLevel, level, false);
}

void setBehaviorOverrideStatus(std::int32_t status)
{
    static runtime::Class* cls = nullptr;
    runtime::Class* gatewayClass = hostClass("BBSettingsGateway", cls);
    // Without the class, nothing is allocated and no override is sent.
    if (!gatewayClass)
        return;
    Ref<Object> made = runtime::alloc(gatewayClass);
    // The gateway is held by Refs only for the length of this call.
    Ref<Object> gateway(runtime::send<Object*>(made.get(), sels().init));
    runtime::send(gateway.get(), sels().setBehaviorOverrideStatus, status);
}

void setStatusBarItem(std::int32_t item, bool enabled)
{
    static runtime::Class* cls = nullptr;
    runtime::send(shared("SBStatusBarDataManager", cls, sels().sharedDataManager), sels().setStatusBarItem, item, enabled);
}

// Each of these getters and setters fetches its manager anew, then sends one message to it.
bool isInAirplaneMode() { return runtime::send<bool>(telephony(), sels().isInAirplaneMode); }
void setAirplaneMode(bool on) { runtime::send(telephony(), sels().setIsInAirplaneMode, on); }
bool isWiFiEnabled() { return runtime::send<bool>(wiFi(), sels().wiFiEnabled); }
void setWiFiEnabled(bool on) { runtime::send(wiFi(), sels().setWiFiEnabled, on); }
bool isBluetoothEnabled() { return runtime::send<bool>(bluetooth(), sels().enabled); }
void setBluetoothEnabled(bool on) { runtime::send(bluetooth(), sels().setEnabled, on); }

} // namespace ombrel::services
