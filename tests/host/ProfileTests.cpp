// Device.plist as the host reads it at boot: values of any size stay within what they become.
#include "host/Profile.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TempDeviceRoot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace {

using foundation::Value;

TEST(HostProfile, BadgesOfAnySizeStayWithinTheirRange)
{
    ombrel::testing::TempDeviceRoot root;
    std::filesystem::create_directories(root.path("/var/ombrel"));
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
    Value badges = Value::dictionary();
    for (const Case& c : cases)
        badges.set(c.bundleID, c.badge);
    Value device = Value::dictionary();
    device.set("Badges", badges);
    ASSERT_TRUE(foundation::writePropertyList(root.path("/var/ombrel/Device.plist"), device));

    std::string error;
    auto profile = host::readProfile(&error);
    ASSERT_TRUE(profile) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleID);
        EXPECT_EQ(profile->badges.at(c.bundleID), c.shown);
    }
}

} // namespace
