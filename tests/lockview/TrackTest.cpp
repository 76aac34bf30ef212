// The unlock track: the thumb's rest frame on both screens, its fades, the confinement of a
// dragged point, and the stock slider bar in charge when the track is off.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/ImageView.h"
#include "tests/lockview/DeviceFixture.h"

using namespace lockviewtest;
using quartz::Point;
using quartz::Rect;
using runtime::Object;
using runtime::Sel;

namespace {

// The fixture adds one accessor: thumb() sends "trackSlider" to the lock view and casts whatever
// comes back to an image view without checking its class, so a missing thumb comes back as
// nullptr.
struct Track : DeviceFixture {
    uikit::ImageView* thumb()
    {
        return static_cast<uikit::ImageView*>(runtime::send<Object*>(lockView(), Sel("trackSlider")));
    }
};

TEST_F(Track, RestFrameOnBothScreens)
{
    // Each case is a device profile, an optional kTrackSize value (nullptr keeps the default) and
    // the thumb frame expected after boot. 122.5 + 75 + 122.5 and 110 + 100 + 110 both make 320,
    // so both sizes are centred on the same width. On the 4S profile, 365 + 75 and 340 + 100 both
    // make 440, so the thumb's bottom edge stays put when it grows.
    struct Case {
        const char* profile;
        const char* trackSize;
        Rect frame;
    } cases[] = {
        { "iphone4s-5.1.1", nullptr, quartz::makeRect(122.5, 365, 75, 75) },
        { "iphone5-6.1", nullptr, quartz::makeRect(122.5, 453, 75, 75) },
        { "iphone4s-5.1.1", "100", quartz::makeRect(110, 340, 100, 100) },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " kTrackSize " + (c.trackSize ? c.trackSize : "default"));
        // Each case starts from its own root, and the setting is written before boot so that boot
        // reads it.
        freshRoot(c.profile);
        if (c.trackSize)
            setSetting("kTrackSize", c.trackSize);
        // The death-test child boots and checks frame and tag 400 on its own, reporting through
        // its exit code alone, so every case boots once in a separate process.
        ASSERT_EXIT(
            {
                boot();
                uikit::ImageView* t = thumb();
                std::exit(t && t->frame() == c.frame && t->tag() == 400 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.profile << " " << (c.trackSize ? c.trackSize : "default");
    }
}

TEST_F(Track, FadesInAtLockAndKeepsItsOwnAlphaAtZero)
{
    boot();
    uikit::ImageView* t = thumb();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->image(), nullptr);
    EXPECT_EQ(t->image()->name(), "track_default");
    // Right after boot the model alpha is 0.
    EXPECT_FLOAT_EQ(t->alpha(), 0);
    device->wait(0.15);
    // After 0.15 s the presented opacity is 1 while alpha is still 0. The fade lives only in a
    // layer animation, and the next line pins the layer's animation keys to exactly that one.
    EXPECT_FLOAT_EQ(t->presentedOpacity(), 1);
    EXPECT_FLOAT_EQ(t->alpha(), 0);
    EXPECT_EQ(t->layer()->animationKeys(), std::vector<std::string> { "fadeInTrack" });
}

TEST_F(Track, PointsAreConfinedToTheTravel)
{
    boot();
    struct Case {
        Point in, out;
    } cases[] = {
        { { 160, 450 }, { 160, 402.5 } }, // below the rest line: the rest line
        { { 0, 300 }, { 27.5, 300 } },    // q + sm = 70 * 0.25 + 10
        { { 320, 402.5 }, { 292.5, 402.5 } },
        { { 100, 0 }, { 100, 0 } },       // up freely
        { { 27.5, 402.5 }, { 27.5, 402.5 } },
    };
    for (auto c : cases) {
        // The selector takes a Point and answers a Point, so it is sent with Point as the return
        // type.
        Point p = runtime::send<Point>(lockView(), Sel("trackPoint:"), c.in);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST_F(Track, ShowTrackDoesNothingWhileTheTrackMayNotShow)
{
    boot();
    // The first wait lets the boot fade-in finish before hideTrack. The second lets the fade-out
    // finish, so that the later zero checks a settled state.
    device->wait(0.2);
    runtime::send(lockView(), Sel("hideTrack"));
    device->wait(0.2);
    EXPECT_FLOAT_EQ(thumb()->presentedOpacity(), 0);
    // With shouldShowTrack false, showTrack must leave the opacity at 0 even after the same 0.2 s
    // that a fade would take.
    runtime::send(lockView(), Sel("setShouldShowTrack:"), false);
    runtime::send(lockView(), Sel("showTrack"));
    device->wait(0.2);
    EXPECT_FLOAT_EQ(thumb()->presentedOpacity(), 0);
}

TEST_F(Track, StockSliderStaysInChargeWhenTheTrackIsOff)
{
    makeRoot();
    // With kLockBarDisabled set to "false", the thumb is hidden and the stock lockBar keeps both
    // its visibility and its superview.
    setSetting("kLockBarDisabled", "false");
    boot();
    device->wait(0.2);
    EXPECT_TRUE(thumb()->isHidden());
    Object* bar = runtime::send<Object*>(stockLockView(), Sel("lockBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(runtime::send<bool>(bar, Sel("isHidden")));
    EXPECT_NE(runtime::send<Object*>(bar, Sel("superview")), nullptr);
}

TEST_F(Track, TheStockSliderGoesWhenTheTrackReplacesIt)
{
    boot();
    Object* bar = runtime::send<Object*>(stockLockView(), Sel("lockBar"));
    ASSERT_NE(bar, nullptr);
    // Under the default settings the bar must be hidden and detached. Checking both means that
    // neither change alone passes.
    EXPECT_TRUE(runtime::send<bool>(bar, Sel("isHidden")));
    EXPECT_EQ(runtime::send<Object*>(bar, Sel("superview")), nullptr);
}

} // namespace
