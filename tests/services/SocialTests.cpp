// The social framework's compose sheet: availability follows the device's accounts, the sheet
// finishes once and tells its completion handler, and only a sheet without a handler takes itself
// away.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/social/Social.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace services;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Looks the class up by name through the runtime on every call; the first test sends its class
// messages (availability, factory) to whatever class is registered under that name.
runtime::Class* composeClass() { return runtime::lookUpClass("SLComposeViewController"); }

// Availability needs both a service the framework knows and an account for it: the "weibo" case
// has an account but an unknown service and stays unavailable. Making a sheet needs only the known
// service, since the Twitter sheet below is made with no accounts set.
TEST(Social, AvailableOnlyForAServiceWithAnAccount)
{
    struct Case {
        std::vector<std::string> accounts;
        std::string service;
        bool available;
    } const cases[] = {
        { {}, SLServiceTypeFacebook, false },
        { { "twitter" }, SLServiceTypeFacebook, false },
        { { "twitter" }, SLServiceTypeTwitter, true },
        { { "facebook", "twitter" }, SLServiceTypeFacebook, true },
        { { "weibo" }, "weibo", false }, // an account for a service this framework does not know
    };
    for (const Case& c : cases) {
        // Accounts are device-wide state, replaced before each case.
        setSocialAccounts(c.accounts);
        EXPECT_EQ(runtime::send<bool>(composeClass(), Sel("isAvailableForServiceType:"), c.service), c.available) << c.service;
    }
    // Cleared so the factory checks below, and later tests, start with no accounts.
    setSocialAccounts({});
    // Opened before the factory calls, so anything they leave in the pool is released only when
    // the test's scope ends, after the checks on made.
    runtime::AutoreleasePool pool;
    EXPECT_EQ(runtime::send<Object*>(composeClass(), Sel("composeViewControllerForServiceType:"), std::string("weibo")), nullptr);
    Object* made = runtime::send<Object*>(composeClass(), Sel("composeViewControllerForServiceType:"), std::string(SLServiceTypeTwitter));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(runtime::send<std::string>(made, Sel("serviceType")), SLServiceTypeTwitter);
}

// Builds a 320 by 480 key window holding a full-size view that a host controller owns, so a sheet
// has somewhere to be presented. The social listener records "shown <service>" and "finished
// <service> done|cancelled" into heard, in order.
struct Presented : ::testing::Test {
    void SetUp() override
    {
        window = uikit::Window::make(quartz::makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        host = uikit::ViewController::make();
        cover = uikit::View::make(window->bounds());
        window->addSubview(cover.get());
        host->setView(cover.get());
        // The lambdas capture this, which is why TearDown clears the listener before the fixture
        // goes away.
        setSocialListener({ [this](const std::string& s) { heard.push_back("shown " + s); },
            [this](const std::string& s, bool done) { heard.push_back("finished " + s + (done ? " done" : " cancelled")); } });
    }
    void TearDown() override
    {
        setSocialListener({});
        window->setHidden(true);
    }
    // Presents animated, then advances the main run loop by the presentation duration so the sheet
    // is fully shown before the test acts on it. The returned Ref keeps the sheet alive after any
    // dismissal.
    Ref<SocialComposeViewController> present(const char* service)
    {
        Ref<SocialComposeViewController> sheet = SocialComposeViewController::make(service);
        host->present(sheet.get(), true);
        uikit::RunLoop::main().advanceBy(uikit::kPresentDuration);
        return sheet;
    }
    Ref<uikit::Window> window;
    Ref<uikit::ViewController> host;
    Ref<uikit::View> cover;
    std::vector<std::string> heard;
};

TEST_F(Presented, FinishingTellsTheHandlerOnceAndLeavesTheSheetUp)
{
    Ref<SocialComposeViewController> sheet = present(SLServiceTypeFacebook);
    std::vector<SLComposeViewControllerResult> results;
    runtime::send(sheet.get(), Sel("setCompletionHandler:"),
        SLComposeViewControllerCompletionHandler([&](SLComposeViewControllerResult r) { results.push_back(r); }));
    // Once the sheet is showing, setInitialText: answers false and the text is refused.
    EXPECT_FALSE(runtime::send<bool>(sheet.get(), Sel("setInitialText:"), std::string("late"))) << "only before it shows";
    sheet->finish(true);
    // The second finish is ignored: the first call alone decides the result, so the handler sees
    // Done exactly once.
    sheet->finish(false);
    // One more tick lets any deferred delivery run before the results are checked.
    uikit::RunLoop::main().advanceBy(1);
    EXPECT_EQ(results, std::vector<SLComposeViewControllerResult> { SLComposeViewControllerResult::Done });
    EXPECT_EQ(heard, (std::vector<std::string> { "shown facebook", "finished facebook done" }));
    EXPECT_EQ(host->presentedViewController(), sheet.get()) << "the handler's business to take it away";
}

TEST_F(Presented, WithoutAHandlerTheSheetTakesItselfAway)
{
    Ref<SocialComposeViewController> sheet = present(SLServiceTypeTwitter);
    sheet->finish(false);
    // Advancing by the presentation duration lets the dismissal finish, after which the host
    // presents nothing and the sheet's view is out of the hierarchy.
    uikit::RunLoop::main().advanceBy(uikit::kPresentDuration);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_EQ(heard.back(), "finished twitter cancelled");
}

} // namespace
