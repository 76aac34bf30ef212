// The hardware services the lock screen's quick actions reach by runtime message, as the library
// sends them: capture devices and their torch, the screen's brightness and the backlight below
// 6.0, the radios, the do-not-disturb override and status bar items; what the trace and the
// device state make of them.
#include "host/hardware/Hardware.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/Capture.h"
#include "tests/host/TestDevice.h"
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace hosttest;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Gives whatever `lookUpClass` returns; the last test shows that is null for a class the profile
// omits, and sends through it must then do nothing.
Object* cls(const char* name) { return runtime::lookUpClass(name); }

std::vector<Ref<Object>> cameras(const std::string& mediaType = services::AVMediaTypeVideo)
{
    // Fetches the device list fresh on every call; the first test checks that repeated calls give
    // the same objects, and that a media type other than video gives none.
    return runtime::send<std::vector<Ref<Object>>>(cls("AVCaptureDevice"), Sel("devicesWithMediaType:"), mediaType);
}

std::int32_t torchMode(Object* camera) { return runtime::send<std::int32_t>(camera, Sel("torchMode")); }
void setTorchMode(Object* camera, std::int32_t mode) { runtime::send(camera, Sel("setTorchMode:"), mode); }
// Passes a null error pointer, so a failed lock is seen only through the returned bool.
bool lockForConfiguration(Object* camera) { return runtime::send<bool>(camera, Sel("lockForConfiguration:"), static_cast<Object*>(nullptr)); }
void unlockForConfiguration(Object* camera) { runtime::send(camera, Sel("unlockForConfiguration")); }

// Sets a torch the way the library does: locked for configuration around the change.
void switchTorch(Object* camera, std::int32_t mode)
{
    // The result of the lock is ignored, so on a camera without a torch the mode just stays off,
    // as the flashless-profile test checks.
    lockForConfiguration(camera);
    setTorchMode(camera, mode);
    unlockForConfiguration(camera);
}

TEST(HostHardware, CaptureDevicesComeFromTheProfile)
{
    // Each profile entry is a position name and whether it has a flash; "back" maps to position 1
    // and "front" to 2, and `hasTorch` and `hasFlash` both follow the flash flag.
    struct Case {
        std::vector<std::pair<std::string, bool>> profile;
        std::vector<bool> torches;             // "hasTorch" of each device, in order
        std::vector<std::int32_t> positions;   // "position"
        int defaultDevice;                     // index of "defaultDeviceWithMediaType:"; -1 nothing
    };
    const std::vector<Case> cases = {
        { { { "back", true }, { "front", false } }, { true, false }, { 1, 2 }, 0 },
        { { { "front", false }, { "back", true } }, { false, true }, { 2, 1 }, 1 },
        { { { "back", false }, { "front", false } }, { false, false }, { 1, 2 }, 0 },
        { { { "front", false } }, { false }, { 2 }, 0 },
        { {}, {}, {}, -1 },
    };
    // One boot per test process: the device boots with the first profile, the others are bound to
    // the platform as a boot binds the profile's cameras.
    TestDevice d;
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    for (const Case& c : cases) {
        std::vector<services::CaptureHardware> store;
        for (const auto& [position, flash] : c.profile)
            store.push_back({ position, flash });
        // The store lives only for this iteration, so the binding is cleared with nullptr at the
        // end of the loop body, before the store leaves scope.
        services::bindCaptureHardware(&store);
        // A pool per case drains what this case's sends autoreleased before the next profile is
        // bound.
        runtime::AutoreleasePool pool;
        std::vector<Ref<Object>> devices = cameras();
        ASSERT_EQ(devices.size(), c.torches.size());
        for (std::size_t i = 0; i < devices.size(); ++i) {
            EXPECT_EQ(runtime::send<bool>(devices[i], Sel("hasTorch")), c.torches[i]) << i;
            EXPECT_EQ(runtime::send<bool>(devices[i], Sel("hasFlash")), c.torches[i]) << i;
            EXPECT_EQ(runtime::send<std::int32_t>(devices[i], Sel("position")), c.positions[i]) << i;
        }
        // Wrapped in `std::string` so the argument has the same type that `cameras()` sends; the
        // expected answer is the first listed device, or null for the empty profile.
        Object* chosen = runtime::send<Object*>(cls("AVCaptureDevice"), Sel("defaultDeviceWithMediaType:"), std::string(services::AVMediaTypeVideo));
        EXPECT_EQ(chosen, c.defaultDevice < 0 ? nullptr : devices[c.defaultDevice].get());
        EXPECT_EQ(devices, cameras()) << "the same objects at every ask";
        EXPECT_TRUE(cameras("soun").empty()) << "no camera records sound";
        services::bindCaptureHardware(nullptr);
    }
}

TEST(HostHardware, TheTorchChangesOnlyWhileLockedForConfiguration)
{
    TestDevice d;
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    runtime::AutoreleasePool pool;
    std::vector<Ref<Object>> devices = cameras();
    ASSERT_EQ(devices.size(), 2u);
    Object* back = devices[0].get();
    Object* front = devices[1].get();

    struct Case {
        const char* what;
        Object* camera;
        bool locked;
        std::int32_t mode;
        std::int32_t expected; // the camera's mode afterwards
    };
    // The rows run in order on shared state, each starting from the previous mode: after "auto to
    // off" the mode is Off, so mode 3 and the front camera leave it Off and trace nothing.
    const std::vector<Case> cases = {
        { "not locked", back, false, services::AVCaptureTorchModeOn, services::AVCaptureTorchModeOff },
        { "locked: on", back, true, services::AVCaptureTorchModeOn, services::AVCaptureTorchModeOn },
        { "the same mode again", back, true, services::AVCaptureTorchModeOn, services::AVCaptureTorchModeOn },
        { "auto", back, true, services::AVCaptureTorchModeAuto, services::AVCaptureTorchModeAuto },
        { "auto to off", back, true, services::AVCaptureTorchModeOff, services::AVCaptureTorchModeOff },
        { "a mode that does not exist", back, true, 3, services::AVCaptureTorchModeOff },
        { "a front camera has no torch", front, true, services::AVCaptureTorchModeOn, services::AVCaptureTorchModeOff },
    };
    for (const Case& c : cases) {
        std::int32_t before = torchMode(c.camera);
        int events = d.count("torchChanged");
        if (c.locked) {
            EXPECT_TRUE(lockForConfiguration(c.camera)) << c.what;
        }
        setTorchMode(c.camera, c.mode);
        // Sent even in the unlocked row, so the torch is always left unlocked for the next row.
        unlockForConfiguration(c.camera);
        EXPECT_EQ(torchMode(c.camera), c.expected) << c.what;
        // The bool adds 0 or 1: "the same mode again" starts and ends at On, so the count stays
        // put.
        ASSERT_EQ(d.count("torchChanged"), events + (c.expected != before)) << c.what << ": one event per real change";
        if (c.expected != before) {
            // Only the back camera ever changes in these rows, so the traced camera is always
            // "back".
            EXPECT_EQ(d.last("torchChanged")->fields, (nlohmann::json { { "camera", "back" }, { "mode", c.expected } })) << c.what;
        }
    }
    // The lock ends with "unlockForConfiguration".
    setTorchMode(back, services::AVCaptureTorchModeOn);
    // No lock was taken, so the mode left by the table, Off, remains.
    EXPECT_EQ(torchMode(back), services::AVCaptureTorchModeOff);

    switchTorch(back, services::AVCaptureTorchModeOn);
    using Torches = std::vector<std::pair<std::string, std::int32_t>>;
    // After one locked change to On, the state lists only the back camera, with mode On.
    EXPECT_EQ(d->state().torches, (Torches { { "back", services::AVCaptureTorchModeOn } })) << "cameras without a torch are not listed";
}

TEST(HostHardware, AProfileWithoutAFlashHasNoTorch)
{
    Phone phone;
    phone.cameras = { { "back", false }, { "front", false } };
    TestDevice d(phone);
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    runtime::AutoreleasePool pool;
    std::vector<Ref<Object>> devices = cameras();
    ASSERT_EQ(devices.size(), 2u);
    for (const Ref<Object>& camera : devices) {
        EXPECT_FALSE(runtime::send<bool>(camera, Sel("hasTorch")));
        EXPECT_FALSE(runtime::send<bool>(camera, Sel("isTorchModeSupported:"), services::AVCaptureTorchModeOn));
        // A locked change still cannot turn on a torch the profile gave no flash.
        switchTorch(camera.get(), services::AVCaptureTorchModeOn);
        EXPECT_EQ(torchMode(camera.get()), services::AVCaptureTorchModeOff);
    }
    EXPECT_EQ(d.count("torchChanged"), 0);
    EXPECT_TRUE(d->state().torches.empty());
}

// Reads the application's cached level straight from its ivar.
float backlightLevel()
{
    Object* application = runtime::send<Object*>(cls("UIApplication"), Sel("sharedApplication"));
    float* level = runtime::ivarAddress<float>(application, "_currentBacklightLevel");
    // -1 when the ivar is missing, a value outside 0..1 that can never equal a clamped level.
    return level ? *level : -1;
}

Object* shared(const char* className, const char* selector) { return runtime::send<Object*>(cls(className), Sel(selector)); }

void setScreenBrightness(float level) { runtime::send(shared("UIScreen", "mainScreen"), Sel("setBrightness:"), level); }
float screenBrightness() { return runtime::send<float>(shared("UIScreen", "mainScreen"), Sel("brightness")); }
// The bool selects whether the brightness overlay is asked for; the clamp tests always pass false.
void setBacklight(float level, bool showHUD)
{
    runtime::send(shared("SBBrightnessController", "sharedBrightnessController"), Sel("_setBrightnessLevel:showHUD:"), level, showHUD);
}

// The light set one way (the screen's property from 6.0, SpringBoard's brightness controller
// below) and read another: clamped to 0..1, one brightnessChanged per real change.
void expectBrightnessClamps(TestDevice& d, const std::function<void(float)>& set, const std::function<float()>& read)
{
    struct Case {
        float sent;
        float level; // afterwards
        double traced;
    };
    // Rows share one light: the second 0.3 and the NaN (clamped to 0 after -2 already gave 0)
    // change nothing, so neither adds an event, while 1.7 and -2 clamp to 1 and 0.
    const std::vector<Case> cases = {
        { 0.3f, 0.3f, 0.3 }, { 0.3f, 0.3f, 0.3 }, { 1.7f, 1, 1 }, { -2, 0, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0, 0 },
        { 0.75f, 0.75f, 0.75 },
    };
    for (const Case& c : cases) {
        float before = read();
        int events = d.count("brightnessChanged");
        set(c.sent);
        EXPECT_EQ(read(), c.level) << c.sent;
        EXPECT_EQ(backlightLevel(), c.level) << c.sent << ": the application's cached level follows";
        EXPECT_EQ(d->state().brightness, c.traced) << c.sent;
        // The first row counts only if the light was not already 0.3 before the run.
        ASSERT_EQ(d.count("brightnessChanged"), events + (c.level != before)) << c.sent;
        if (c.level != before) {
            EXPECT_EQ(d.last("brightnessChanged")->fields, (nlohmann::json { { "level", c.traced } })) << c.sent;
        }
    }
    EXPECT_FALSE(d->state().brightnessOverlayShown) << "the overlay shows only when asked";
}

TEST(HostHardware, ScreenBrightnessClampsAndRecordsEachChange)
{
    // 6.0 or later: the light is set and read through the screen's `brightness` property.
    TestDevice d(Phone("6.1"));
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    expectBrightnessClamps(d, &setScreenBrightness, &screenBrightness);
}

TEST(HostHardware, BacklightBelowSixClampsAndRecordsEachChange)
{
    // Below 6.0: set through SpringBoard's brightness controller and read back from the
    // application's cached level.
    TestDevice d(Phone("5.1"));
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    expectBrightnessClamps(d, [](float level) { setBacklight(level, false); }, &backlightLevel);
    // The screen property reports the last row's 0.75, the same level the backlight was given.
    EXPECT_EQ(screenBrightness(), 0.75f) << "one panel";
}

TEST(HostHardware, TheBrightnessOverlayShowsOnlyWhenAskedAndGoesAway)
{
    TestDevice d(Phone("5.1"));
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    std::size_t windows = d->windows().size();
    setBacklight(0.2f, false);
    EXPECT_FALSE(d->state().brightnessOverlayShown);
    // The overlay adds one window while shown.
    setBacklight(0.4f, true);
    EXPECT_TRUE(d->state().brightnessOverlayShown);
    EXPECT_EQ(d->windows().size(), windows + 1);
    d->wait(host::kBrightnessHUDDuration / 2);
    // Timeline: shown at 0, asked again at D/2, still shown at 1.25D, so the second ask restarted
    // its timer; gone by 2.25D.
    setBacklight(0.4f, true); // no change of level, but the overlay stays longer
    d->wait(host::kBrightnessHUDDuration * 0.75);
    EXPECT_TRUE(d->state().brightnessOverlayShown);
    d->wait(host::kBrightnessHUDDuration);
    EXPECT_FALSE(d->state().brightnessOverlayShown);
    EXPECT_EQ(d->windows().size(), windows);
    // Only 0.2 and the first 0.4 changed the level; the repeated 0.4 adds no event.
    EXPECT_EQ(d.count("brightnessChanged"), 2);
}

TEST(HostHardware, RadiosToggleAndReport)
{
    TestDevice d;
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    struct Case {
        const char* className;
        const char* sharedSelector;
        const char* getter;
        const char* setter;
        const char* radio;
        bool initially;
        // A pointer to the `DeviceState` member that mirrors this radio, read for every manager in
        // the same way.
        bool host::DeviceState::*state;
    };
    const std::vector<Case> cases = {
        { "SBTelephonyManager", "sharedTelephonyManager", "isInAirplaneMode", "setIsInAirplaneMode:", "airplane", false, &host::DeviceState::airplaneMode },
        { "SBWiFiManager", "sharedInstance", "wiFiEnabled", "setWiFiEnabled:", "wifi", true, &host::DeviceState::wifi },
        { "BluetoothManager", "sharedInstance", "enabled", "setEnabled:", "bluetooth", false, &host::DeviceState::bluetooth },
    };
    for (const Case& c : cases) {
        Object* manager = shared(c.className, c.sharedSelector);
        ASSERT_TRUE(manager) << c.className;
        EXPECT_EQ(manager, shared(c.className, c.sharedSelector)) << c.className << ": one shared instance";
        auto get = [&] { return runtime::send<bool>(manager, Sel(c.getter)); };
        EXPECT_EQ(get(), c.initially) << c.radio;
        int events = d.count("radioChanged");
        // Flip, ask for the same value again, then flip back: for Wi-Fi, which starts on, that is
        // off (event), off (none), on (event).
        for (bool on : { !c.initially, !c.initially, c.initially }) {
            bool changed = on != get();
            runtime::send(manager, Sel(c.setter), on);
            EXPECT_EQ(get(), on) << c.radio;
            EXPECT_EQ(d->state().*c.state, on) << c.radio;
            // Counted before the send from the getter, so a request for the current value expects
            // no new event.
            events += changed;
            ASSERT_EQ(d.count("radioChanged"), events) << c.radio << " set to " << on;
            if (changed) {
                EXPECT_EQ(d.last("radioChanged")->fields, (nlohmann::json { { "radio", c.radio }, { "on", on } }));
            }
        }
    }
}

TEST(HostHardware, DoNotDisturbRequestsAreRecordedWithTheirStatus)
{
    TestDevice d;
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    struct Case {
        std::int32_t status;
        bool accepted;
        bool doNotDisturb; // afterwards
    };
    // Every request reaches the bulletin board, even one that changes nothing; an unknown status
    // is ignored.
    const std::vector<Case> cases = { { 0, true, false }, { 1, true, true }, { 1, true, true }, { 7, false, true }, { 0, true, false } };
    for (const Case& c : cases) {
        runtime::AutoreleasePool pool;
        // Made and released per use, as the library does.
        Ref<Object> gateway = runtime::alloc(runtime::lookUpClass("BBSettingsGateway"));
        // The result of `init` replaces the allocated reference, which is then released at the end
        // of the iteration.
        gateway = Ref<Object>(runtime::send<Object*>(gateway, Sel("init")));
        int events = d.count("doNotDisturbRequested");
        runtime::send(gateway, Sel("setBehaviorOverrideStatus:"), c.status);
        ASSERT_EQ(d.count("doNotDisturbRequested"), events + c.accepted) << c.status;
        if (c.accepted) {
            EXPECT_EQ(d.last("doNotDisturbRequested")->fields, (nlohmann::json { { "status", c.status } }));
        }
        EXPECT_EQ(d->state().doNotDisturb, c.doNotDisturb) << c.status;
    }
}

TEST(HostHardware, StatusBarItemsChangeOnlyWhenTheyDo)
{
    TestDevice d;
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    Object* manager = shared("SBStatusBarDataManager", "sharedDataManager");
    struct Case {
        std::int32_t item;
        bool enabled;
        bool recorded;
    };
    // Item 1 starts enabled, so enabling it records nothing; unlike item 3, the item numbered
    // `kStatusBarItemCount` and item -1 record nothing even when disabled.
    const std::vector<Case> cases = {
        { 1, true, false }, // items start enabled
        { 1, false, true }, { 1, false, false }, { 1, true, true }, { 3, false, true }, { host::kStatusBarItemCount, false, false },
        { -1, false, false },
    };
    for (const Case& c : cases) {
        int events = d.count("statusBarItemChanged");
        runtime::send(manager, Sel("setStatusBarItem:enabled:"), c.item, c.enabled);
        ASSERT_EQ(d.count("statusBarItemChanged"), events + c.recorded) << c.item << " " << c.enabled;
        if (c.recorded) {
            EXPECT_EQ(d.last("statusBarItemChanged")->fields, (nlohmann::json { { "item", c.item }, { "enabled", c.enabled } }));
        }
    }
}

TEST(HostHardware, AProfileCanLeaveTheServicesOut)
{
    const std::vector<std::string> omitted = { "AVCaptureDevice", "SBBrightnessController", "BBSettingsGateway", "SBStatusBarDataManager",
        "SBTelephonyManager", "SBWiFiManager", "BluetoothManager" };
    // No phone profile, with the options left at their defaults apart from the classes to leave
    // out.
    TestDevice d({}, options([&](auto& o) { o.omitClasses = omitted; }));
    ASSERT_TRUE(d.booted.ok) << d.booted.error;
    for (const std::string& name : omitted)
        EXPECT_FALSE(runtime::lookUpClass(name)) << name;
    // Messages to what is not there do nothing, as the widgets rely on.
    EXPECT_TRUE(cameras().empty());
    // Sent to a class that is not there, so neither the level nor the overlay changes.
    setBacklight(0, true);
    runtime::send(shared("SBWiFiManager", "sharedInstance"), Sel("setWiFiEnabled:"), false);
    // The level, the overlay flag and Wi-Fi keep their boot values of 0.5, off and on, so neither
    // send reached a service.
    EXPECT_EQ(d->state().brightness, 0.5);
    EXPECT_FALSE(d->state().brightnessOverlayShown);
    EXPECT_TRUE(d->state().wifi);
}

} // namespace
