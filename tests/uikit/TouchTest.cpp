// Touch delivery: a subclass's (or a hook's) replaced touch methods receive the touches through
// the runtime; the view that took "began" keeps the touch; unhandled touches climb to the superview.
#include "platform/runtime/Runtime.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Touch.h"
#include "platform/uikit/Window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uikit;
using runtime::Ref;
using quartz::makeRect;
using runtime::Object;
using runtime::Sel;

namespace {

// A log shared by every TestTouchView and filled by record. SetUp clears it so each test sees only
// its own deliveries.
std::vector<std::string> g_seen;

// record is installed for all four touch selectors. It logs the class, the phase cut from the
// selector, and the location in self's coordinates. For "touchesBegan:withEvent:", it takes from
// index 7 (after "touches") up to the colon at 12, giving "Began". For "touchesCancelled:", the
// colon at 16 gives "Cancelled".
void record(Object* self, Sel cmd, Object* touches, Object* event)
{
    auto* set = static_cast<TouchSet*>(touches);
    Touch* t = set->anyObject();
    Point local = t->locationInView(static_cast<View*>(self));
    // The event's allTouches must be the very set passed in.
    EXPECT_EQ(static_cast<Event*>(event)->allTouches(), set);
    g_seen.push_back(static_cast<View*>(self)->className() + " " + cmd.name().substr(7, cmd.name().find(':') - 7) + " "
        + std::to_string(static_cast<int>(local.x)) + "," + std::to_string(static_cast<int>(local.y)));
}

struct TouchTest : ::testing::Test {
    void SetUp() override
    {
        g_seen.clear();
        // Four touch methods of the UIView subclass are replaced with record, so every phase
        // reaching a TestTouchView is logged.
        runtime::ClassBuilder("TestTouchView", "UIView")
            .instancesOf<View>()
            .method("touchesBegan:withEvent:", &record)
            .method("touchesMoved:withEvent:", &record)
            .method("touchesEnded:withEvent:", &record)
            .method("touchesCancelled:withEvent:", &record)
            .registerClass();
        window = Window::make(makeRect(0, 0, 320, 480));
        handler = View::make("TestTouchView", makeRect(0, 0, 320, 480));
        // The child sits at (100,100) inside the handler. The handler is at the window's origin,
        // so its local coordinates equal window coordinates.
        child = View::make(makeRect(100, 100, 50, 50)); // a plain view: its touches climb
        window->addSubview(handler);
        handler->addSubview(child);
        window->makeKeyAndVisible();
    }
    void TearDown() override { window->setHidden(true); }

    Ref<Window> window;
    Ref<View> handler, child;
};

TEST_F(TouchTest, ReplacedTouchMethodsSeeEveryPhase)
{
    Application& app = Application::shared();
    EXPECT_TRUE(app.sendTouch(TouchPhase::Began, { 10, 20 }));
    EXPECT_EQ(app.touchedView(), handler.get());
    EXPECT_TRUE(app.sendTouch(TouchPhase::Moved, { 30, 40 }));
    EXPECT_TRUE(app.sendTouch(TouchPhase::Ended, { 30, 40 }));
    // After Ended, no touch is in progress, so Moved returns false and nothing is logged.
    EXPECT_FALSE(app.sendTouch(TouchPhase::Moved, { 30, 40 })) << "no touch in progress";
    EXPECT_EQ(g_seen, (std::vector<std::string> { "TestTouchView Began 10,20", "TestTouchView Moved 30,40", "TestTouchView Ended 30,40" }));
}

TEST_F(TouchTest, PlainSubviewPassesTouchesUpAndKeepsTheTouchWhereverTheFingerGoes)
{
    Application& app = Application::shared();
    app.sendTouch(TouchPhase::Began, { 110, 120 });
    // (110,120) hits the child. The child does not handle touches, so they reach the handler,
    // which logs them in its own coordinates. The Moved to (300,10) is still delivered through the
    // child, because the touch stays with the view that took Began.
    EXPECT_EQ(app.touchedView(), child.get());
    app.sendTouch(TouchPhase::Moved, { 300, 10 }); // far outside the child
    app.sendTouch(TouchPhase::Cancelled, { 300, 10 });
    EXPECT_EQ(g_seen, (std::vector<std::string> { "TestTouchView Began 110,120", "TestTouchView Moved 300,10", "TestTouchView Cancelled 300,10" }));
}

TEST_F(TouchTest, ViewsThatTakeNoTouchesLetThemThroughToTheViewBelow)
{
    auto overlay = View::make(makeRect(0, 0, 320, 480));
    // The overlay lies on top and covers the whole window. With interaction off, hit testing
    // passes through it, and the handler gets the touch at 5,5.
    overlay->setUserInteractionEnabled(false);
    window->addSubview(overlay);
    Application::shared().sendTouch(TouchPhase::Began, { 5, 5 });
    Application::shared().sendTouch(TouchPhase::Ended, { 5, 5 });
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0], "TestTouchView Began 5,5");
}

TEST_F(TouchTest, ANewBeganCancelsATouchStillDown)
{
    Application::shared().sendTouch(TouchPhase::Began, { 5, 5 });
    // A second Began with no Ended first cancels the first touch at its last point (5,5), before
    // the new touch begins.
    Application::shared().sendTouch(TouchPhase::Began, { 7, 7 });
    EXPECT_EQ(g_seen, (std::vector<std::string> { "TestTouchView Began 5,5", "TestTouchView Cancelled 5,5", "TestTouchView Began 7,7" }));
}

TEST_F(TouchTest, ANewBeganOutsideEveryWindowStillCancelsTheTouchStillDown)
{
    Application& app = Application::shared();
    app.sendTouch(TouchPhase::Began, { 5, 5 });
    // (71,-39) lies outside the window, so sendTouch returns false. The earlier touch is still
    // cancelled, and no touched view remains, so the following Ended also returns false.
    EXPECT_FALSE(app.sendTouch(TouchPhase::Began, { 71, -39 })) << "no window holds the point";
    EXPECT_EQ(app.touchedView(), nullptr);
    EXPECT_FALSE(app.sendTouch(TouchPhase::Ended, { 71, -39 }));
    EXPECT_EQ(g_seen, (std::vector<std::string> { "TestTouchView Began 5,5", "TestTouchView Cancelled 5,5" }));
}

TEST_F(TouchTest, CancelTouchEndsTheTouchWhereTheFingerLastWas)
{
    Application& app = Application::shared();
    EXPECT_FALSE(app.cancelTouch()) << "nothing in progress";
    app.sendTouch(TouchPhase::Began, { 5, 5 });
    app.sendTouch(TouchPhase::Moved, { 40, 60 });
    // The cancel is reported at the last Moved point, 40,60. The touch is then over, so a second
    // cancel returns false.
    EXPECT_TRUE(app.cancelTouch());
    EXPECT_FALSE(app.cancelTouch());
    EXPECT_EQ(g_seen.back(), "TestTouchView Cancelled 40,60");
}

} // namespace
