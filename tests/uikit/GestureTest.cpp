// Gesture recognisers see the touches of their view first, send their actions through the
// runtime, and take the touch away from the view once they recognise.
#include "platform/uikit/Application.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Window.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uikit;
using runtime::Ref;
using quartz::makeRect;
using runtime::Object;
using runtime::Sel;

namespace {

// Shared by the view's touch methods and the target's actions, and cleared in each SetUp, so one
// vector holds the exact order in which the view and the recognisers heard of a touch.
std::vector<std::string> g_log;

// Logs the selector with a state number: Ended is always written as 3 whatever its enum value, any
// other state as its integer value, so "tap:3" is a tap that ended and the long press reads
// hold:1, hold:2, hold:3 as it begins, moves and lifts.
void action(Object*, Sel cmd, Object* recognizer)
{
    g_log.push_back(cmd.name() + std::to_string(static_cast<GestureRecognizer*>(recognizer)->state() == GestureState::Ended ? 3 : static_cast<int>(static_cast<GestureRecognizer*>(recognizer)->state())));
}
// Keeps the selector up to its first colon, so "touchesCancelled:withEvent:" is logged as
// "touchesCancelled"; one function serves all four touch methods.
void viewTouch(Object*, Sel cmd, Object*, Object*) { g_log.push_back(cmd.name().substr(0, cmd.name().find(':'))); }

struct GestureTest : ::testing::Test {
    void SetUp() override
    {
        g_log.clear();
        // One function answers all three action selectors, since the logged selector name tells
        // them apart.
        runtime::ClassBuilder("GestureTarget", "NSObject")
            .instancesOf<Object>()
            .method("tap:", &action)
            .method("hold:", &action)
            .method("swipe:", &action)
            .registerClass();
        // A view class whose touch methods log, so the test sees which touches the view still got
        // once a recogniser took over.
        runtime::ClassBuilder("GestureView", "UIView")
            .instancesOf<View>()
            .method("touchesBegan:withEvent:", &viewTouch)
            .method("touchesMoved:withEvent:", &viewTouch)
            .method("touchesEnded:withEvent:", &viewTouch)
            .method("touchesCancelled:withEvent:", &viewTouch)
            .registerClass();
        target = runtime::alloc(runtime::lookUpClass("GestureTarget"));
        window = Window::make(makeRect(0, 0, 320, 480));
        // The view fills the whole window, so every touch point used below lands on it.
        view = View::make("GestureView", makeRect(0, 0, 320, 480));
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    // A hidden window leaves the application's window list (the window-level hit test checks
    // this), so the next test does not find this one still there.
    void TearDown() override { window->setHidden(true); }
    // Makes a recogniser of the named runtime class aimed at the shared target with the given
    // selector, adds it to the view, and returns it so a test can set it up further.
    Ref<GestureRecognizer> attach(const char* cls, const char* sel)
    {
        auto g = GestureRecognizer::make(cls, target, Sel(sel));
        view->addGestureRecognizer(g);
        return g;
    }
    // Goes through the application as a finger would, so hit-testing picks the view and its
    // recognisers see the touch.
    void touch(TouchPhase phase, Point p) { Application::shared().sendTouch(phase, p); }
    // Moves the main run loop's clock, firing any timer that falls due, such as the long press's.
    void wait(double s) { RunLoop::main().advanceBy(s); }

    Ref<Object> target;
    Ref<Window> window;
    Ref<View> view;
};

// The view hears the touch begin, then, once the tap recognises on the lift, gets a cancel instead
// of an end before the action; a drift of 2 points still counts as a tap.
TEST_F(GestureTest, TapRecognisesOnLiftAndCancelsTheViewsTouch)
{
    attach("UITapGestureRecognizer", "tap:");
    touch(TouchPhase::Began, { 50, 50 });
    touch(TouchPhase::Ended, { 52, 51 });
    EXPECT_EQ(g_log, (std::vector<std::string> { "touchesBegan", "touchesCancelled", "tap:3" }));
}

TEST_F(GestureTest, DoubleTapNeedsTheSecondTapInTime)
{
    auto g = attach("UITapGestureRecognizer", "tap:");
    // Sent through the runtime with an unsigned 32-bit count, as a plug-in would call it.
    runtime::send<void>(g.get(), Sel("setNumberOfTapsRequired:"), std::uint32_t { 2 });
    touch(TouchPhase::Began, { 50, 50 });
    touch(TouchPhase::Ended, { 50, 50 });
    wait(0.5); // too late for a second tap
    touch(TouchPhase::Began, { 50, 50 });
    touch(TouchPhase::Ended, { 50, 50 });
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap:3"), 0);
    // The lone tap at 375 came after the 0.5-second gap and so stands as a first tap; this one 0.1
    // seconds later completes the pair, giving exactly one action.
    wait(0.1);
    touch(TouchPhase::Began, { 50, 50 });
    touch(TouchPhase::Ended, { 50, 50 });
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap:3"), 1);
}

TEST_F(GestureTest, MovedTapIsNoTap)
{
    attach("UITapGestureRecognizer", "tap:");
    touch(TouchPhase::Began, { 50, 50 });
    // A move of 30 points fails the tap, so the view gets every touch call unchanged and no action
    // is sent.
    touch(TouchPhase::Moved, { 80, 50 });
    touch(TouchPhase::Ended, { 80, 50 });
    EXPECT_EQ(g_log, (std::vector<std::string> { "touchesBegan", "touchesMoved", "touchesEnded" }));
}

TEST_F(GestureTest, LongPressBeginsFromTheRunLoopTimer)
{
    attach("UILongPressGestureRecognizer", "hold:");
    touch(TouchPhase::Began, { 50, 50 });
    // Still nothing at 0.49 seconds of holding; 0.02 seconds more reaches the threshold, and the
    // press begins from the timer and cancels the view's touch.
    wait(0.49);
    EXPECT_EQ(g_log, std::vector<std::string> { "touchesBegan" });
    wait(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string> { "touchesBegan", "touchesCancelled", "hold:1" }));
    // Once the press has begun, a small move and the lift reach only the recogniser as further
    // actions; the view hears nothing more.
    touch(TouchPhase::Moved, { 52, 50 });
    touch(TouchPhase::Ended, { 52, 50 });
    EXPECT_EQ(g_log, (std::vector<std::string> { "touchesBegan", "touchesCancelled", "hold:1", "hold:2", "hold:3" }));

    g_log.clear();
    touch(TouchPhase::Began, { 50, 50 });
    // Moving 30 points before the threshold fails the press, so even a long wait afterwards sends
    // no action and the view keeps its touch.
    touch(TouchPhase::Moved, { 50, 80 }); // moved away before the time: no press
    wait(1);
    touch(TouchPhase::Ended, { 50, 80 });
    EXPECT_EQ(g_log, (std::vector<std::string> { "touchesBegan", "touchesMoved", "touchesEnded" }));
}

// One gesture per touch: the first recogniser to begin or recognise fails the others, so a hold
// lifted without moving is no tap too, and a tap that recognised leaves a hold nothing to begin.
TEST_F(GestureTest, TheFirstGestureOfATouchFailsTheOthers)
{
    // The same touches are run with and without cancelsTouchesInView; only the counts of actions
    // are checked, because what the view hears differs between the two.
    for (bool cancels : { true, false }) {
        SCOPED_TRACE(cancels ? "taking the touch" : "leaving the touch to the view");
        g_log.clear();
        auto tap = attach("UITapGestureRecognizer", "tap:");
        auto hold = attach("UILongPressGestureRecognizer", "hold:");
        tap->cancelsTouchesInView = hold->cancelsTouchesInView = cancels;
        touch(TouchPhase::Began, { 50, 50 });
        // Held for a second: the press begins, and the lift without a move must not also give a
        // tap.
        wait(1);
        touch(TouchPhase::Ended, { 50, 50 });
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "hold:1"), 1);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap:3"), 0) << "a hold is no tap";
        g_log.clear();
        touch(TouchPhase::Began, { 50, 50 });
        touch(TouchPhase::Ended, { 50, 50 });
        // A quick tap recognises; the wait gives the press's timer time to fire, and it must still
        // send nothing.
        wait(1);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "tap:3"), 1) << "the next touch starts afresh";
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "hold:1"), 0);
        // Both come off so the next pass attaches a fresh pair instead of adding two more to the
        // view.
        view->removeGestureRecognizer(tap);
        view->removeGestureRecognizer(hold);
    }
}

struct SwipeCase {
    std::uint32_t direction;
    Point to;
    bool recognised;
};

// Every swipe starts at (160, 200): a 70-point move right with 10 points of drift is a right
// swipe, the same move left is not, 80 points sideways on a downward swipe makes it diagonal, and
// 30 points is too short.
TEST_F(GestureTest, SwipesFollowTheirDirection)
{
    auto g = attach("UISwipeGestureRecognizer", "swipe:");
    const SwipeCase cases[] = {
        { UISwipeGestureRecognizerDirectionRight, { 230, 210 }, true },
        { UISwipeGestureRecognizerDirectionRight, { 100, 200 }, false },
        { UISwipeGestureRecognizerDirectionLeft, { 100, 200 }, true },
        { UISwipeGestureRecognizerDirectionUp, { 160, 120 }, true },
        { UISwipeGestureRecognizerDirectionDown, { 160, 280 }, true },
        { UISwipeGestureRecognizerDirectionDown, { 240, 280 }, false }, // diagonal
        { UISwipeGestureRecognizerDirectionRight, { 190, 200 }, false }, // too short
    };
    for (const SwipeCase& c : cases) {
        g_log.clear();
        // One recogniser serves all cases; only its direction changes between them.
        runtime::send<void>(g.get(), Sel("setDirection:"), c.direction);
        touch(TouchPhase::Began, { 160, 200 });
        touch(TouchPhase::Moved, c.to);
        touch(TouchPhase::Ended, c.to);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "swipe:3"), c.recognised ? 1 : 0) << c.direction << " to " << c.to.x << "," << c.to.y;
    }
}

} // namespace
