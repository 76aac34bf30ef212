#pragma once
// SpringBoard's classes in front of the phone's hardware, reached by name through the runtime:
//
//   "SBBrightnessController" (NSObject)
//     class "sharedBrightnessController"  Object*()
//     "_setBrightnessLevel:showHUD:"      void(float, bool)  sets the backlight (clamped to 0..1);
//                                         YES also shows the brightness overlay for kBrightnessHUDDuration
//   "BBSettingsGateway" (NSObject), made with "init" per use
//     "setBehaviorOverrideStatus:"        void(std::int32_t)  1 do-not-disturb on, 0 off; others ignored
//   "SBStatusBarDataManager" (NSObject)
//     class "sharedDataManager"           Object*()
//     "setStatusBarItem:enabled:"         void(std::int32_t, bool)  items 0 .. kStatusBarItemCount - 1
//   "SBTelephonyManager" (NSObject)
//     class "sharedTelephonyManager"      Object*()
//     "isInAirplaneMode" bool() / "setIsInAirplaneMode:" void(bool)
//   "SBWiFiManager" (NSObject)
//     class "sharedInstance"              Object*()
//     "wiFiEnabled" bool() / "setWiFiEnabled:" void(bool)
//   "BluetoothManager" (NSObject)
//     class "sharedInstance"              Object*()
//     "enabled" bool() / "setEnabled:" void(bool)
//
// Every value lives in the process's HardwareState; the shared instances hold none. A profile can
// leave any of these classes out.

#include <cstdint>

namespace host {

inline constexpr double kBrightnessHUDDuration = 1;  // seconds the overlay stays after a change
inline constexpr std::int32_t kStatusBarItemCount = 25;

// Registers the classes above and the platform's capture devices.
void registerHardwareClasses();
// Binds the platform's cameras and screen brightness to the hardware state and hears their
// changes; undone by detachHardware (before the state goes).
void attachHardware();
void detachHardware();

// Whether the brightness overlay is on the screen.
bool brightnessOverlayShown();

} // namespace host
