#pragma once
// SpringBoard's hardware classes and the platform's cameras, screen and application object, as the
// quick actions reach them: by name through the runtime, each class looked up on first use and
// remembered. A missing class or object makes the operation do nothing and answer false or zero.

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include <cstdint>
#include <vector>

namespace ombrel::services {

// AVCaptureDevice devicesWithMediaType: video, in the platform's order.
std::vector<runtime::Ref<runtime::Object>> videoDevices();
bool hasFlash(runtime::Object* device);
// A torch in any mode but off (auto too) counts as lit.
bool isTorchLit(runtime::Object* device);
// Locks the camera for configuration (its answer ignored: a refusal leaves the mode as it was),
// sets the torch on or off, unlocks it.
void setTorchLit(runtime::Object* device, bool lit);

// The main screen's brightness (6.0 and later), 0 to 1.
float screenBrightness();
void setScreenBrightness(float);
// The application object's `_currentBacklightLevel` (below 6.0); 0 when it has no such field.
float currentBacklightLevel();
// SBBrightnessController's backlight, without the system's brightness overlay.
void setBacklightLevelWithoutOverlay(float);

// A BBSettingsGateway made for this request and released after it.
void setBehaviorOverrideStatus(std::int32_t status);
// SBStatusBarDataManager setStatusBarItem:enabled:.
void setStatusBarItem(std::int32_t item, bool enabled);

bool isInAirplaneMode();
void setAirplaneMode(bool);
bool isWiFiEnabled();
void setWiFiEnabled(bool);
bool isBluetoothEnabled();
void setBluetoothEnabled(bool);

} // namespace ombrel::services
