/*
 * Implements the class registered as "AVCaptureDevice". Its class and instance methods are the
 * free functions below, and they all read one process-wide Capture record. Each device object
 * keeps an index into the bound CaptureHardware store, and devicesWithMediaType makes the objects
 * lazily and then reuses them. setTorchMode is the only writer: it needs the lock flag and a
 * supported mode, then updates the store and tells the listener. Binding a store throws away the
 * objects already made, so their indices are rebuilt against the new store.
 */
#include "platform/services/Capture.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"

namespace services {

namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

class CaptureDevice : public Object {
public:
    // Refers to the store by position, so it stays meaningful only while the store keeps its size.
    std::size_t index = 0;         // into the bound store
    bool lockedForConfiguration = false;
};

struct Capture {
    std::vector<CaptureHardware>* cameras = nullptr;
    std::vector<Ref<CaptureDevice>> devices; // one per camera, made when first asked for
    std::function<void(const CaptureHardware&)> listener;
};

Capture& capture()
{
    static auto* c = new Capture; // lives as long as the process
    return *c;
}

CaptureHardware* hardware(Object* self)
{
    auto* cameras = capture().cameras;
    std::size_t i = static_cast<CaptureDevice*>(self)->index;
    // An index past the end, or no bound store, answers nothing.
    return cameras && i < cameras->size() ? &(*cameras)[i] : nullptr;
}

std::vector<Ref<Object>> devicesWithMediaType(Object*, Sel, std::string type)
{
    std::vector<Ref<Object>> out;
    Capture& c = capture();
    runtime::Class* cls = runtime::lookUpClass("AVCaptureDevice");
    if (type != AVMediaTypeVideo || !c.cameras || !cls)
        return out;
    // Only grows the list up to the camera count, so a later call hands back the same objects.
    // With two cameras, the first call makes indices 0 and 1 and later calls make none.
    while (c.devices.size() < c.cameras->size()) {
        Ref<Object> made = runtime::alloc(cls);
        // The cast relies on the class being registered with instancesOf<CaptureDevice>.
        auto device = Ref<CaptureDevice>(static_cast<CaptureDevice*>(made.get()));
        device->index = c.devices.size();
        c.devices.push_back(device);
    }
    for (std::size_t i = 0; i < c.cameras->size(); ++i)
        out.emplace_back(c.devices[i].get());
    return out;
}

Object* defaultDeviceWithMediaType(Object* cls, Sel, std::string type)
{
    // The class object stands in as self. The returned raw pointer outlives the local vector
    // because c.devices still holds each object.
    std::vector<Ref<Object>> devices = devicesWithMediaType(cls, Sel(), std::move(type));
    for (const Ref<Object>& device : devices)
        if (hardware(device.get())->position == "back")
            return device.get();
    return devices.empty() ? nullptr : devices.front().get();
}

bool hasTorch(Object* self, Sel)
{
    const CaptureHardware* h = hardware(self);
    return h && h->hasFlash;
}

std::int32_t position(Object* self, Sel)
{
    const CaptureHardware* h = hardware(self);
    // Any position other than "back" reads as 2 (front). No hardware reads as 0.
    return !h ? 0 : h->position == "back" ? 1 : 2;
}

std::int32_t torchMode(Object* self, Sel)
{
    const CaptureHardware* h = hardware(self);
    return h ? h->torchMode : AVCaptureTorchModeOff;
}

bool isTorchModeSupported(Object* self, Sel, std::int32_t mode)
{
    // A camera without a flash supports no mode, not even off.
    return hasTorch(self, Sel()) && mode >= AVCaptureTorchModeOff && mode <= AVCaptureTorchModeAuto;
}

bool lockForConfiguration(Object* self, Sel, Object*)
{
    // The lock is always granted and the error slot is never written.
    static_cast<CaptureDevice*>(self)->lockedForConfiguration = true;
    return true;
}

void unlockForConfiguration(Object* self, Sel) { static_cast<CaptureDevice*>(self)->lockedForConfiguration = false; }

void setTorchMode(Object* self, Sel, std::int32_t mode)
{
    CaptureHardware* h = hardware(self);
    // An unchanged mode returns early, so the listener hears only real changes.
    if (!h || !static_cast<CaptureDevice*>(self)->lockedForConfiguration || !isTorchModeSupported(self, Sel(), mode) || h->torchMode == mode)
        return;
    h->torchMode = mode;
    if (capture().listener)
        capture().listener(*h);
}

} // namespace

void registerCaptureClasses(const std::function<bool(std::string_view)>& wanted)
{
    // A second registration, or one the filter refuses, returns before building anything.
    if (runtime::lookUpClass("AVCaptureDevice") || (wanted && !wanted("AVCaptureDevice")))
        return;
    runtime::ClassBuilder("AVCaptureDevice", "NSObject")
        .instancesOf<CaptureDevice>()
        .classMethod("devicesWithMediaType:", &devicesWithMediaType)
        .classMethod("defaultDeviceWithMediaType:", &defaultDeviceWithMediaType)
        .method("hasTorch", &hasTorch)
        .method("hasFlash", &hasTorch)
        .method("position", &position)
        .method("torchMode", &torchMode)
        .method("isTorchModeSupported:", &isTorchModeSupported)
        .method("lockForConfiguration:", &lockForConfiguration)
        .method("unlockForConfiguration", &unlockForConfiguration)
        .method("setTorchMode:", &setTorchMode)
        .registerClass();
}

void bindCaptureHardware(std::vector<CaptureHardware>* cameras)
{
    capture().cameras = cameras;
    // Objects made for the previous store are dropped so that new ones index this store.
    capture().devices.clear();
}

void setTorchListener(std::function<void(const CaptureHardware&)> listener) { capture().listener = std::move(listener); }

} // namespace services
