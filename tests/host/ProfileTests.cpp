// Device.plist as the host reads it at boot: values of any size stay within what they become;
// cameras come as the profile lists them, and what is not a camera is passed over.
#include "host/Profile.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TempDeviceRoot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace {

using foundation::Value;

TEST(HostProfile, BadgesOfAnySizeStayWithinTheirRange)
{
    // The temporary root redirects the device paths used below. root.path gives the host location
    // of a device path.
    ombrel::testing::TempDeviceRoot root;
    std::filesystem::create_directories(root.path("/var/ombrel"));
    // Values beyond the int range are expected to clamp to these bounds rather than wrap.
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    struct Case {
        const char* bundleID;
        Value badge;
        int shown;
    } cases[] = {
        { "com.example.three", Value::integer(3), 3 },
        { "com.example.wide", Value::integer(4294967299), most }, // 2^32 + 3 would wrap round to 3
        { "com.example.huge", Value::real(1e30), most },
        { "com.example.low", Value::integer(-4294967299), least },
        { "com.example.tiny", Value::real(-1e30), least },
    };
    // All cases share one Badges dictionary keyed by bundle ID. It is written as Device.plist,
    // which readProfile reads.
    Value badges = Value::dictionary();
    for (const Case& c : cases)
        badges.set(c.bundleID, c.badge);
    Value device = Value::dictionary();
    device.set("Badges", badges);
    ASSERT_TRUE(foundation::writePropertyList(root.path("/var/ombrel/Device.plist"), device));

    std::string error;
    // On failure readProfile fills in error, which is printed if the assertion fails.
    auto profile = host::readProfile(&error);
    ASSERT_TRUE(profile) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleID);
        EXPECT_EQ(profile->badges.at(c.bundleID), c.shown);
    }
}

TEST(HostProfile, CamerasAsTheProfileListsThem)
{
    struct Case {
        const char* what;
        std::optional<Value> cameras; // nothing: no Cameras key
        std::vector<std::pair<std::string, bool>> read;
    };
    // Builds one camera entry. When flash is nullopt, the HasFlash key is left out entirely.
    auto camera = [](const char* position, std::optional<Value> flash) {
        Value c = Value::dictionary();
        c.set("Position", Value::string(position));
        if (flash)
            c.set("HasFlash", *flash);
        return c;
    };
    // HasFlash is read as true only for a true-like number or boolean: a string "yes" gives false
    // and the integer 1 gives true. Entries that are not dictionaries are skipped, and a Cameras
    // value that is not an array yields no cameras.
    const std::vector<Case> cases = {
        { "no key: no camera", std::nullopt, {} },
        { "in the profile's order", Value::array({ camera("front", Value::boolean(false)), camera("back", Value::boolean(true)) }),
            { { "front", false }, { "back", true } } },
        { "no flash unless it says so", Value::array({ camera("back", std::nullopt), camera("back", Value::string("yes")) }),
            { { "back", false }, { "back", false } } },
        { "entries that are not dictionaries are skipped", Value::array({ Value::string("back"), camera("front", Value::integer(1)) }),
            { { "front", true } } },
        { "not a list: no camera", Value::string("back"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh temporary root so that one case's Device.plist cannot reach the
        // next.
        ombrel::testing::TempDeviceRoot root;
        std::filesystem::create_directories(root.path("/var/ombrel"));
        Value device = Value::dictionary();
        if (c.cameras)
            device.set("Cameras", *c.cameras);
        ASSERT_TRUE(foundation::writePropertyList(root.path("/var/ombrel/Device.plist"), device));
        std::string error;
        auto profile = host::readProfile(&error);
        ASSERT_TRUE(profile) << error;
        std::vector<std::pair<std::string, bool>> read;
        for (const services::CaptureHardware& h : profile->cameras) {
            read.emplace_back(h.position, h.hasFlash);
            // Whatever the profile says, every camera starts with its torch off.
            EXPECT_EQ(h.torchMode, services::AVCaptureTorchModeOff);
        }
        EXPECT_EQ(read, c.read);
    }
}

} // namespace
