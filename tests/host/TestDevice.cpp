/*
 * Builds a simulated phone for one test and gives the test ways to read and drive it. writeRoot
 * turns a Phone into a device root in the temporary folder: the two profile lists and three
 * application bundles. The constructor writes that root before booting an in-process device on it.
 * The other methods read the device's trace or send it touches. last copies the trace into a
 * member cache, so the pointer it returns holds until the next last call on the same TestDevice.
 */
#include "tests/host/TestDevice.h"
#include "host/lockscreen/AwayView.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace hosttest {

using foundation::Value;

namespace {

void writePlist(const std::filesystem::path& path, const Value& value)
{
    std::filesystem::create_directories(path.parent_path());
    // A failing ASSERT here returns from this helper only, and the constructor still goes on to
    // boot.
    ASSERT_TRUE(foundation::writePropertyList(path.string(), value)) << path;
}

void writeRoot(const std::string& root, const Phone& phone)
{
    Value version = Value::dictionary();
    version.set("ProductName", Value::string("iPhone OS"));
    version.set("ProductVersion", Value::string(phone.systemVersion));
    writePlist(root + "/System/Library/CoreServices/SystemVersion.plist", version);

    Value device = Value::dictionary();
    device.set("Model", Value::string(phone.model));
    device.set("SystemVersion", Value::string(phone.systemVersion));
    device.set("ScreenWidth", Value::integer(phone.width));
    device.set("ScreenHeight", Value::integer(phone.height));
    // Each optional key is written only when its value is set; otherwise the profile has no such
    // key.
    if (phone.passcode)
        device.set("Passcode", Value::string(*phone.passcode));
    Value badges = Value::dictionary();
    // Every root gets these badges whatever the Phone holds: 3 on mail, 1 on phone.
    badges.set("com.apple.mobilemail", Value::integer(3));
    badges.set("com.apple.mobilephone", Value::integer(1));
    device.set("Badges", badges);
    if (!phone.omitClasses.empty()) {
        Value::Array omit;
        for (const std::string& name : phone.omitClasses)
            omit.push_back(Value::string(name));
        device.set("OmitClasses", Value::array(omit));
    }
    // Pointers to the two optionals, so each key is written only when its flag is set, and then
    // with its value.
    for (auto [key, flag] : { std::pair { "CanSendText", &phone.canSendText }, { "CanSendMail", &phone.canSendMail } })
        if (*flag)
            device.set(key, Value::boolean(**flag));
    if (phone.accounts)
        device.set("Accounts", *phone.accounts);
    Value::Array cameras;
    // Cameras is always written, as an empty list when the phone has none.
    for (const auto& [position, flash] : phone.cameras) {
        Value camera = Value::dictionary();
        camera.set("Position", Value::string(position));
        camera.set("HasFlash", Value::boolean(flash));
        cameras.push_back(camera);
    }
    device.set("Cameras", Value::array(cameras));
    writePlist(root + "/var/ombrel/Device.plist", device);

    // Three bundles, each showing its folder name as its display name.
    for (auto [folder, id] : { std::pair { "Mail", "com.apple.mobilemail" }, { "MobileSMS", "com.apple.MobileSMS" },
             { "MobilePhone", "com.apple.mobilephone" } }) {
        Value info = Value::dictionary();
        info.set("CFBundleIdentifier", Value::string(id));
        info.set("CFBundleDisplayName", Value::string(folder));
        writePlist(root + "/Applications/" + folder + ".app/Info.plist", info);
    }
}

} // namespace

TestDevice::TestDevice(const Phone& p, host::BootOptions options)
    : phone(p)
{
    writeRoot(m_root.path(), phone);
    device = host::makeInProcessDevice();
    // The root always points at this test's folder, replacing any root the caller passed.
    options.root = m_root.path();
    // The status is kept, not asserted; tests check booted themselves.
    booted = device->boot(options);
}

// The device goes before its root folder.
TestDevice::~TestDevice() { device.reset(); }

std::vector<std::string> TestDevice::names() const
{
    std::vector<std::string> out;
    for (const auto& e : device->trace())
        out.push_back(e.name);
    return out;
}

int TestDevice::count(const std::string& name) const
{
    int n = 0;
    for (const auto& e : device->trace())
        n += e.name == name;
    return n;
}

const host::TraceEvent* TestDevice::last(const std::string& name) const
{
    // last is const yet refills the cache; each call copies the whole trace again.
    auto& events = const_cast<TestDevice*>(this)->m_cache;
    events = device->trace();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

void TestDevice::slideTo(float x)
{
    // Half a bar up from the screen's bottom edge, on a 568-point screen 568 minus half
    // kLockBarHeight.
    float y = float(phone.height) - host::kLockBarHeight / 2;
    float start = host::kLockBarInset + host::kKnobWidth / 2;
    device->touchDown(start, y);
    // Moves in 20-point steps, then exactly to x; when x is at or left of the start, only that
    // final move is sent.
    for (float at = start; at < x; at += 20)
        device->touchMove(at, y);
    device->touchMove(x, y);
    device->touchUp(x, y);
}

runtime::Object* TestDevice::awayController() const
{
    return runtime::send<runtime::Object*>(runtime::lookUpClass("SBAwayController"), runtime::Sel("sharedAwayController"));
}

void tell(runtime::Object* target, const char* selector) { runtime::send(target, runtime::Sel(selector)); }

} // namespace hosttest
