#pragma once
// The phone's cameras as capture devices, reached by class name through the runtime:
//
//   "AVCaptureDevice" (NSObject)
//     class "devicesWithMediaType:"        std::vector<runtime::Ref<runtime::Object>>(std::string)
//                                          every camera, in the device's order, for AVMediaTypeVideo;
//                                          none for any other type
//     class "defaultDeviceWithMediaType:"  runtime::Object*(std::string)  the back camera (else the
//                                          first) for AVMediaTypeVideo; nothing otherwise
//     "hasTorch", "hasFlash"               bool()  a camera with a flash has a torch
//     "position"                           std::int32_t()  1 back, 2 front
//     "torchMode"                          std::int32_t()  0 off, 1 on, 2 auto
//     "isTorchModeSupported:"              bool(std::int32_t)
//     "lockForConfiguration:"              bool(runtime::Object*)  the argument is the error slot,
//                                          never filled here; YES: this object holds the lock
//     "unlockForConfiguration"             void()
//     "setTorchMode:"                      void(std::int32_t)
//
// As on the phone, the torch mode changes only while the object is locked for configuration and
// only to a mode the camera supports; otherwise the request is refused (the phone raises; here it
// is ignored, so a program that skips the lock simply sees no light).
//
// The cameras are hardware: their list and torch modes live in a store the booting device binds
// (`bindCaptureHardware`), so they can outlive the program that switched them. The objects are
// made once per camera and live as long as the process.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

inline constexpr const char* AVMediaTypeVideo = "vide";

inline constexpr std::int32_t AVCaptureTorchModeOff = 0;
inline constexpr std::int32_t AVCaptureTorchModeOn = 1;
inline constexpr std::int32_t AVCaptureTorchModeAuto = 2;

struct CaptureHardware {
    std::string position;  // "back" or "front", as the device profile names it
    bool hasFlash = false;
    std::int32_t torchMode = AVCaptureTorchModeOff;
};

// Registers "AVCaptureDevice" unless the filter refuses it; registering twice does nothing more.
void registerCaptureClasses(const std::function<bool(std::string_view className)>& wanted = {});
// The store of the cameras; nothing: no cameras. It must outlive the binding and keep its size
// while bound.
void bindCaptureHardware(std::vector<CaptureHardware>* cameras);
// Hears each real change of a torch mode (the host's event trace).
void setTorchListener(std::function<void(const CaptureHardware&)>);

} // namespace services
