// The switch under a finger: a table of finger paths on a switch at (100, 100), off or on to
// begin with, and what each leaves: the value, the values its target heard (only ever at the lift),
// where the knob rests, and whether the view behind saw anything.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/Window.h"
#include "tests/uikit/TouchesBehind.h"
#include <gtest/gtest.h>
#include <vector>

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using quartz::makeRect;

namespace {

// The on-state the target saw at each action, in order.
std::vector<bool> g_heard;

// Reads isOn at sending time, so a single true means the switch was on when the action fired.
void heard(Object*, Sel, Object* sender) { g_heard.push_back(static_cast<Switch*>(sender)->isOn()); }

// Selectors built once at namespace scope and shared by both tests.
const Sel kChanged("changed:"), kIsOn("isOn"), kSetOn("setOn:"), kSetOnAnimated("setOn:animated:");
const Sel kAddTarget("addTarget:action:forControlEvents:"), kOnTintColor("onTintColor"), kSetOnTintColor("setOnTintColor:");

// The static local registers the class on the first call only, so both tests can call this; every
// call allocates a new target.
Ref<Object> makeTarget()
{
    static runtime::Class* cls = runtime::ClassBuilder("SwitchTestTarget", "NSObject").instancesOf<Object>().method("changed:", &heard).registerClass();
    return runtime::alloc(cls);
}

struct Step {
    TouchPhase phase;
    Float x; // window points; the finger stays on the switch's middle line (y 113.5)
};

// One row: on is set before the target is added, after is the expected isOn and knob side, and
// heard is the expected list of actions.
struct Path {
    const char* what;
    bool on; // at the start
    std::vector<Step> steps;
    bool after;
    std::vector<bool> heard;
};

// The switch spans x 100 .. 179; the knob (27 wide) travels 52 points: off, its centre is at
// 113.5; on, at 165.5. Past the middle (139.5) a lift turns it to that side.
const std::vector<Path>& paths()
{
    using P = TouchPhase;
    // Example: a drag from 110 to 130 ends short of the middle at 139.5, so the switch stays off
    // and, having moved 20 points, is not a tap either; a wobble of 3 points (140 to 143) still
    // counts as a tap. A drag out to 170 and back to 105 ends off, its starting value, and sends
    // nothing.
    static const std::vector<Path> table = {
        { "a tap turns it on", false, { { P::Began, 140 }, { P::Ended, 140 } }, true, { true } },
        { "a tap turns it off", true, { { P::Began, 110 }, { P::Ended, 110 } }, false, { false } },
        { "a finger that wavers a little still taps", false, { { P::Began, 140 }, { P::Moved, 143 }, { P::Ended, 142 } }, true, { true } },
        { "a drag to the other side turns it on at the lift", false, { { P::Began, 110 }, { P::Moved, 130 }, { P::Moved, 165 }, { P::Ended, 165 } }, true, { true } },
        { "a drag past the switch's end holds the knob at the end", false, { { P::Began, 110 }, { P::Moved, 300 }, { P::Ended, 300 } }, true, { true } },
        { "a drag to the left turns it off", true, { { P::Began, 165 }, { P::Moved, 120 }, { P::Ended, 120 } }, false, { false } },
        { "a drag back to the start sends nothing", false, { { P::Began, 110 }, { P::Moved, 170 }, { P::Moved, 105 }, { P::Ended, 105 } }, false, {} },
        { "a drag short of the middle is no tap", false, { { P::Began, 110 }, { P::Moved, 130 }, { P::Ended, 130 } }, false, {} },
        { "a cancelled drag changes nothing", false, { { P::Began, 110 }, { P::Moved, 170 }, { P::Cancelled, 0 } }, false, {} },
        { "a cancelled tap changes nothing", true, { { P::Began, 140 }, { P::Cancelled, 0 } }, true, {} },
    };
    return table;
}

TEST(Switch, FingerPaths)
{
    Ref<Object> target = makeTarget();
    Ref<Window> window = Window::make(makeRect(0, 0, 320, 480));
    Ref<View> back = uikittest::TouchesBehind::make();
    window->addSubview(back.get());
    window->makeKeyAndVisible();
    for (const Path& path : paths()) {
        SCOPED_TRACE(path.what);
        // Only an origin is given; the size is fixed, as the last test checks.
        Ref<Switch> control = Switch::make({ 100, 100 });
        // Set before the target is added, so the start value is never heard.
        runtime::send<void>(control.get(), kSetOn, path.on);
        runtime::send<void>(control.get(), kAddTarget, target.get(), kChanged, UIControlEventValueChanged);
        back->addSubview(control.get());
        g_heard.clear();
        uikittest::TouchesBehind::count() = 0;
        for (const Step& step : path.steps) {
            if (step.phase == TouchPhase::Cancelled)
                Application::shared().cancelTouch();
            else
                Application::shared().sendTouch(step.phase, { step.x, 113.5f });
            // Checked after every step but the lift, a cancel included: actions come only on
            // Ended.
            if (step.phase != TouchPhase::Ended) {
                EXPECT_TRUE(g_heard.empty()) << "nothing is sent before the lift";
            }
        }
        EXPECT_EQ(control->isOn(), path.after);
        EXPECT_EQ(g_heard, path.heard);
        // knobPosition is 1 when on and 0 when off once the touch is over.
        EXPECT_EQ(control->knobPosition(), path.after ? 1 : 0) << "the knob rests on the value's side";
        EXPECT_EQ(uikittest::TouchesBehind::count(), 0) << "the switch keeps its touches";
        EXPECT_FALSE(control->isTracking());
        control->removeFromSuperview();
    }
    window->setHidden(true);
}

TEST(Switch, CodeSetsTheValueSilentlyAtTheFixedSize)
{
    // This test has no per-path clear, so anything left from the other test is removed here.
    g_heard.clear();
    Ref<Object> target = makeTarget();
    // Made by class name with a 200 x 100 frame; the origin is kept but the size is forced to
    // kSwitchWidth by kSwitchHeight.
    Ref<View> made = View::make("UISwitch", makeRect(5, 6, 200, 100));
    auto* control = static_cast<Switch*>(made.get());
    EXPECT_EQ(control->frame(), makeRect(5, 6, kSwitchWidth, kSwitchHeight)) << "the phone's switch has one size";
    EXPECT_FALSE(runtime::send<bool>(control, kIsOn));
    runtime::send<void>(control, kAddTarget, target.get(), kChanged, UIControlEventValueChanged);
    runtime::send<void>(control, kSetOn, true);
    EXPECT_TRUE(runtime::send<bool>(control, kIsOn));
    // The knob is a square of side kSwitchHeight, at the right end when on and at x 0 when off.
    EXPECT_EQ(control->knobRect(), makeRect(kSwitchWidth - kSwitchHeight, 0, kSwitchHeight, kSwitchHeight));
    // Turned off with animation; the knob rect checked right after is already at the left.
    runtime::send<void>(control, kSetOnAnimated, false, true);
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(control->knobRect(), makeRect(0, 0, kSwitchHeight, kSwitchHeight));
    EXPECT_TRUE(g_heard.empty()) << "a value set from code is not reported";

    // No tint colour until one is set.
    EXPECT_EQ(runtime::send<Object*>(control, kOnTintColor), nullptr);
    Ref<Color> green = Color::make(0, 1, 0, 1);
    // The colour is passed as Object* to match send's argument; the getter must return that same
    // object.
    runtime::send<void>(control, kSetOnTintColor, static_cast<Object*>(green.get()));
    EXPECT_EQ(control->onTintColor(), green.get());
}

} // namespace
