// The Facebook and Twitter sheets over the lock screen on a booted 6.1 phone with both accounts:
// what a second activation does while a sheet is up, and what an unlock while one is up leaves
// behind. The first sheet comes up from a tap on the date header, as a person brings it up.
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Window.h"
#include "tests/lockview/DeviceFixture.h"
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace lockviewtest;
using runtime::Object;
using runtime::Sel;

namespace {

struct Social : DeviceFixture {
    void bootWithAccounts()
    {
        makeRoot("iphone5-6.1");
        // The accounts as `ombrel init --accounts facebook,twitter` writes them.
        std::string profile = root + "/var/ombrel/Device.plist";
        std::optional<foundation::Value> description = foundation::readPropertyList(profile);
        ASSERT_TRUE(description);
        description->set("Accounts", foundation::Value::array({ foundation::Value::string("facebook"), foundation::Value::string("twitter") }));
        ASSERT_TRUE(foundation::writePropertyList(profile, *description));
        setSetting("kActivatorTap", "2");
        setSetting("kActivatorDoubleTap", "no");
        setSetting("kWidgets", R"({"enabled": ["wifi", "tweet"]})");
        boot();
    }
    void tapDateHeader()
    {
        device->touchDown(160, 50);
        device->wait(0.05);
        device->touchUp(160, 50);
        device->wait(1);
    }
    int sheetsOnScreen() const
    {
        int count = 0;
        std::function<void(uikit::View&)> visit = [&](uikit::View& v) {
            count += v.className() == "SLComposeSheetView";
            for (const auto& sub : v.subviews())
                visit(*sub);
        };
        for (uikit::Window* window : device->windows())
            visit(*window);
        return count;
    }
    std::size_t events(const std::string& name) const
    {
        auto trace = device->trace();
        return std::count_if(trace.begin(), trace.end(), [&](const host::TraceEvent& e) { return e.name == name; });
    }
    void send(Object* to, const char* selector) const { runtime::send(to, Sel(selector)); }
};

// Exits 0 when `check` holds, else prints why and exits 1 (one device per process).
void expectInChild(bool holds, const char* why)
{
    if (!holds)
        std::fprintf(stderr, "%s\n", why);
    std::exit(holds ? 0 : 1);
}

TEST_F(Social, ASecondActivationWhileASheetIsUpAddsNothing)
{
    ASSERT_EXIT(
        {
            bootWithAccounts();
            tapDateHeader();
            if (sheetsOnScreen() != 1 || libraryState()["socialSheet"] != "twitter")
                expectInChild(false, "the tap brought no Twitter sheet up");
            const std::size_t subviews = lockViewAsView()->subviews().size();
            // Nothing a finger can reach gets to the date header now; the actions are sent as a
            // hook or a plug-in could send them.
            send(stockLockView(), "activatorFacebook");
            send(stockLockView(), "activatorTweet");
            device->wait(1);
            expectInChild(sheetsOnScreen() == 1 && events("socialSheetShown") == 1 && libraryState()["socialSheet"] == "twitter"
                    && lockViewAsView()->subviews().size() == subviews,
                "a second sheet or hosting view was added");
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Social, AnUnlockWhileASheetIsUpLeavesNothingBehind)
{
    ASSERT_EXIT(
        {
            bootWithAccounts();
            tapDateHeader();
            if (libraryState()["responderGuard"] != true)
                expectInChild(false, "no sheet up");
            runtime::Object* away = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), Sel("sharedAwayController"));
            runtime::send(away, Sel("unlockWithSound:"), false);
            device->wait(2);
            nlohmann::json state = libraryState();
            if (device->state().locked || events("lockViewDestroyed") != 1)
                expectInChild(false, "the phone did not unlock");
            if (!state["socialSheet"].is_null() || state["socialHostingView"] != false || state["responderGuard"] != false
                || sheetsOnScreen() != 0)
                expectInChild(false, "the sheet's references or its guard outlived the lock view");
            // The next lock screen starts clean: its own tap brings a sheet up again.
            device->lock();
            device->wait(1);
            tapDateHeader();
            expectInChild(sheetsOnScreen() == 1 && events("socialSheetShown") == 2, "no sheet on the next lock screen");
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
