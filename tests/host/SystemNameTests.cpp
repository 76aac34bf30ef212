// The device's `uname` answers the booted phone's model code, not this machine's hardware.
#include "platform/foundation/SystemName.h"
#include "tests/host/TestDevice.h"

#include <gtest/gtest.h>

namespace {

TEST(HostSystemName, MachineIsTheModelOfTheBootedPhone)
{
    EXPECT_EQ(foundation::uname().machine, "") << "no phone yet";
    EXPECT_EQ(foundation::uname().sysname, "Darwin");
    {
        hosttest::Phone phone("5.1.1", 320, 480);
        phone.model = "iPhone4,1";
        hosttest::TestDevice device(phone);
        ASSERT_TRUE(device.booted) << device.booted.error;
        EXPECT_EQ(foundation::uname().machine, "iPhone4,1");
    }
    EXPECT_EQ(foundation::uname().machine, "") << "the phone is gone";
}

} // namespace
