// The slider under a finger: a table of finger paths on a 300-point slider (thumb at 0.5) and what
// each leaves: the value, the values its target heard, and whether the view behind saw anything.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Window.h"
#include "tests/uikit/TouchesBehind.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uikit;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using quartz::makeRect;

namespace {

// Values the target's action saw, in order; it is a plain global because the action is a free
// function registered as a method, and the test clears it before each path.
std::vector<Float> g_heard;

// Action body for "changed:": it reads the sender's value at the moment of sending, so each entry
// is the value at that event; the cast assumes only sliders send it.
void heard(Object*, Sel, Object* sender) { g_heard.push_back(static_cast<Slider*>(sender)->value()); }

struct Step {
    TouchPhase phase;
    Float x; // window points; the finger stays on the slider's middle line (y 125)
};

// One table row: what labels the trace, continuous is set on the slider before the steps, value is
// the expected end value and heard the expected list of action values.
struct Path {
    const char* what;
    bool continuous;
    std::vector<Step> steps;
    Float value;
    std::vector<Float> heard;
};

// The slider spans x 10 .. 310; its track runs from 21.5 to 298.5 in the window (277 points), so
// x = 10 + 11.5 + 277 v for a value v. The thumb rests at x 160.
Float at(Float x) { return (x - 21.5f) / 277; }

// Built once on the first call and shared by reference. Example: at(100) is (100 - 21.5) / 277 =
// 78.5 / 277, about 0.283; a move to 10 is left of the track's start at 21.5, so the value is held
// at 0, which is why the first row ends at 0 and its heard list ends with 0.
const std::vector<Path>& paths()
{
    using P = TouchPhase;
    // In the third row the finger starts 18 points right of the thumb, yet the expected value is
    // at(200), the finger's own place, not the thumb plus that offset; a tap, or a non-continuous
    // drag back to 160, expects no action at all.
    static const std::vector<Path> table = {
        { "drag the thumb to the left end", true, { { P::Began, 160 }, { P::Moved, 100 }, { P::Moved, 10 }, { P::Ended, 10 } }, 0, { at(100), 0 } },
        { "past the right end holds at the maximum", true, { { P::Began, 165 }, { P::Moved, 400 }, { P::Moved, 420 }, { P::Ended, 420 } }, 1, { 1 } },
        { "a finger a few points beside the thumb grabs it", true, { { P::Began, 178 }, { P::Moved, 200 }, { P::Ended, 200 } }, at(200), { at(200) } },
        { "a finger well away from the thumb moves nothing", true, { { P::Began, 40 }, { P::Moved, 300 }, { P::Ended, 300 } }, 0.5f, {} },
        { "a tap on the thumb changes nothing", true, { { P::Began, 160 }, { P::Ended, 160 } }, 0.5f, {} },
        { "not continuous: one action at the lift", false, { { P::Began, 160 }, { P::Moved, 100 }, { P::Moved, 200 }, { P::Ended, 200 } }, at(200), { at(200) } },
        { "not continuous: back where it started, nothing", false, { { P::Began, 160 }, { P::Moved, 60 }, { P::Ended, 160 } }, 0.5f, {} },
        { "a cancelled drag keeps what was shown", true, { { P::Began, 160 }, { P::Moved, 60 }, { P::Cancelled, 0 } }, at(60), { at(60) } },
        { "not continuous: a cancel still reports the shown value", false, { { P::Began, 160 }, { P::Moved, 60 }, { P::Cancelled, 0 } }, at(60), { at(60) } },
    };
    return table;
}

TEST(Slider, FingerPaths)
{
    runtime::ClassBuilder("SliderTestTarget", "NSObject").instancesOf<Object>().method("changed:", &heard).registerClass();
    Ref<Object> target = runtime::alloc(runtime::lookUpClass("SliderTestTarget"));
    Ref<Window> window = Window::make(makeRect(0, 0, 320, 480));
    Ref<View> back = uikittest::TouchesBehind::make();
    window->addSubview(back.get());
    window->makeKeyAndVisible();
    // A fresh slider per path keeps value, tracking and targets from carrying over between rows.
    for (const Path& path : paths()) {
        SCOPED_TRACE(path.what);
        Ref<Slider> slider = Slider::make(makeRect(10, 115, 300, 20));
        static const Sel setValue("setValue:"), setContinuous("setContinuous:"), addTarget("addTarget:action:forControlEvents:");
        // The start value and continuity are set before the target is added, and g_heard is
        // cleared afterwards, so setup never shows in heard.
        runtime::send<void>(slider.get(), setValue, Float(0.5));
        runtime::send<void>(slider.get(), setContinuous, path.continuous);
        runtime::send<void>(slider.get(), addTarget, target.get(), Sel("changed:"), UIControlEventValueChanged);
        back->addSubview(slider.get());
        g_heard.clear();
        uikittest::TouchesBehind::count() = 0;
        for (const Step& step : path.steps) {
            // A cancel carries no point, so its x in the table is ignored.
            if (step.phase == TouchPhase::Cancelled)
                Application::shared().cancelTouch();
            else
                Application::shared().sendTouch(step.phase, { step.x, 125 });
        }
        EXPECT_NEAR(slider->value(), path.value, 1e-5);
        // ASSERT rather than EXPECT, so the loop below never indexes past the end of g_heard.
        ASSERT_EQ(g_heard.size(), path.heard.size());
        for (std::size_t i = 0; i < path.heard.size(); ++i)
            EXPECT_NEAR(g_heard[i], path.heard[i], 1e-5) << "action " << i;
        EXPECT_EQ(uikittest::TouchesBehind::count(), 0) << "the slider keeps its touches";
        EXPECT_FALSE(slider->isTracking());
        // Removing the slider leaves back empty for the next path's slider.
        slider->removeFromSuperview();
    }
    window->setHidden(true);
}

TEST(Slider, ValueHeldToTheRange)
{
    Ref<Slider> slider = Slider::make(makeRect(0, 0, 100, 20));
    static const Sel value("value"), setValue("setValue:"), setMax("setMaximumValue:"), setMin("setMinimumValue:");
    // Sets and reads back through runtime messages, so the clamping is checked on the message
    // path.
    auto set = [&](Float v) {
        runtime::send<void>(slider.get(), setValue, v);
        return runtime::send<Float>(slider.get(), value);
    };
    // The default range is 0 to 1: 2 is held at 1 and -1 at 0.
    EXPECT_EQ(set(2), 1);
    EXPECT_EQ(set(-1), 0);
    // NAN after -1 leaves the 0 from before.
    EXPECT_EQ(set(NAN), 0) << "not a number leaves the value";
    EXPECT_EQ(set(0.25f), 0.25f);
    // A maximum of 0.2 under the value 0.25 drops the value to 0.2.
    runtime::send<void>(slider.get(), setMax, Float(0.2));
    EXPECT_EQ(runtime::send<Float>(slider.get(), value), 0.2f) << "a smaller maximum pulls the value in";
    // A minimum of 0.5 above the maximum 0.2 raises the maximum to 0.5, and the value follows to
    // 0.5.
    runtime::send<void>(slider.get(), setMin, Float(0.5));
    EXPECT_EQ(slider->minimumValue(), 0.5f);
    EXPECT_EQ(slider->maximumValue(), 0.5f) << "a range set backwards is empty, not inverted";
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(runtime::send<bool>(slider.get(), Sel("isContinuous")));
}

} // namespace
