// The event trace: its line format, and the events the host hears rather than makes.
#include "host/Trace.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Window.h"
#include "tests/host/TestDevice.h"
#include <gtest/gtest.h>

using namespace hosttest;

namespace {

TEST(HostTrace, JsonLinesStartWithTimeAndEvent)
{
    host::TraceEvent e { 1.5, "unlockAttemptFinished", { { "success", true } } };
    // t and event come first, then the fields.
    EXPECT_EQ(host::toJsonLine(e), R"({"t":1.5,"event":"unlockAttemptFinished","success":true})");
    // A zero time prints as 0.0, and no fields leaves only t and event.
    EXPECT_EQ(host::toJsonLine({ 0, "unlocked", {} }), R"({"t":0.0,"event":"unlocked"})");
}

TEST(HostTrace, EventsCarryTheVirtualTime)
{
    TestDevice d;
    // Only the virtual clock advances; the slide that follows happens at 2.5 seconds.
    d->wait(2.5);
    d.slideTo(320);
    ASSERT_NE(d.last("unlockRequested"), nullptr);
    EXPECT_DOUBLE_EQ(d.last("unlockRequested")->t, 2.5);
    // The device's date is the boot date plus the virtual time elapsed.
    EXPECT_DOUBLE_EQ(d->state().date, host::kBootDate + 2.5);
}

// The host knows no settings file of its own: it watches the one its boot options name.
TEST(HostTrace, NotificationsAndSettingsWrites)
{
    const std::string watched = "/var/mobile/Library/Preferences/com.example.watched.plist";
    TestDevice d({}, options([&](auto& o) { o.settingsPath = watched; }));
    // Any posted notification is traced with its name.
    foundation::NotificationCenter::defaultCenter().post("ombrelTouchesBegan");
    ASSERT_NE(d.last("notificationPosted"), nullptr);
    EXPECT_EQ(d.last("notificationPosted")->fields["name"], "ombrelTouchesBegan");

    auto settings = foundation::hostPath(watched);
    auto other = foundation::hostPath("/var/mobile/Library/Preferences/com.example.other.plist");
    ASSERT_TRUE(settings && other);
    ASSERT_TRUE(foundation::createDirectories(*foundation::hostPath("/var/mobile/Library/Preferences")));
    // Writing a file other than the watched one records nothing.
    ASSERT_TRUE(foundation::writePropertyList(*other, foundation::Value::dictionary()));
    EXPECT_EQ(d.count("settingsWritten"), 0);
    ASSERT_TRUE(foundation::writePropertyList(*settings, foundation::Value::dictionary()));
    EXPECT_EQ(d.count("settingsWritten"), 1);
    // The path traced is the device path named in the options, not the host path written to.
    EXPECT_EQ(d.last("settingsWritten")->fields["path"], watched);
}

TEST(HostTrace, WithoutAWatchedSettingsFileNoWriteIsRecorded)
{
    TestDevice d;
    auto settings = foundation::hostPath("/var/mobile/Library/Preferences/com.example.watched.plist");
    ASSERT_TRUE(foundation::createDirectories(*foundation::hostPath("/var/mobile/Library/Preferences")));
    // With no settingsPath in the boot options, even this write goes unrecorded.
    ASSERT_TRUE(foundation::writePropertyList(*settings, foundation::Value::dictionary()));
    EXPECT_EQ(d.count("settingsWritten"), 0);
}

// The library's lock view is seen only as a subview of the alert window of the class the boot
// options name.
TEST(HostTrace, LockViewsAreSeenInTheAlertWindow)
{
    // Both classes are registered before boot; only the one the options name counts as a lock
    // view.
    runtime::ClassBuilder("TestLockView", "UIView").instancesOf<uikit::View>().registerClass();
    runtime::ClassBuilder("TestOtherView", "UIView").instancesOf<uikit::View>().registerClass();
    TestDevice d({}, options([](auto& o) { o.lockViewClass = "TestLockView"; }));
    uikit::Window* alert = nullptr;
    for (auto* w : d->windows())
        if (w->className() == "SBAlertWindow")
            alert = w;
    ASSERT_NE(alert, nullptr);
    alert->addSubview(uikit::View::make("TestOtherView", alert->bounds()));
    auto lockView = uikit::View::make("TestLockView", alert->bounds());
    alert->addSubview(lockView);
    // The count is checked after time passes; a second wait must not count the same view twice.
    d->wait(0.1);
    EXPECT_EQ(d.count("lockViewCreated"), 1);
    d->wait(0.1);
    EXPECT_EQ(d.count("lockViewCreated"), 1);
    lockView->removeFromSuperview();
    d->wait(0.1);
    // Removing the view from the window is traced as its destruction.
    EXPECT_EQ(d.count("lockViewDestroyed"), 1);
}

TEST(HostBoot, RefusesAFolderWithoutAProfileAndASecondBoot)
{
    auto device = host::makeInProcessDevice();
    host::Status none = device->boot(options([](auto& o) { o.root = "/nonexistent/ombrel"; }));
    EXPECT_FALSE(none.ok);
    // A failed boot leaves the device not booted.
    EXPECT_FALSE(device->state().booted);

    TestDevice d;
    ASSERT_TRUE(d.booted);
    auto again = host::makeInProcessDevice();
    // A second in-process device is made while d is still booted; its boot must report not ok.
    EXPECT_FALSE(again->boot(options([](auto& o) { o.root = "/tmp"; })).ok);
}

} // namespace
