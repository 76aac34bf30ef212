// The lock screen as the renderer draws it, on a device booted with the library and drawn from the
// real artwork: the thumb at rest, icons shown by a touch and gone after the release, the theme's
// artwork, the folder row, the lock badge. Points are read from the views' own frames.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "tests/render/PixelDifference.h"
#include "tests/lockview/DeviceFixture.h"

#include <gtest/gtest.h>

using ombrel::sim::Picture;
using quartz::Rect;
using runtime::Object;
using rendertest::compare;
using rendertest::Difference;
using rendertest::onScreen;

namespace {

// Each test boots a device through the fixture and reads views by tag, with the library's state
// and settings available alongside.
struct LockScreen : lockviewtest::DeviceFixture {
    // Made before boot, as the command does: views made from artwork take its size.
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };

    Picture shot()
    {
        // Renders every device window at the screen size reported by the device state, in points.
        host::DeviceState s = device->state();
        return renderer.render(device->windows(), { float(s.screenWidth), float(s.screenHeight) });
    }
    uikit::View* only(std::int32_t tag)
    {
        // Returns the first view with the tag, or nullptr when there is none. Callers that assert
        // on the result guard the dereference.
        auto views = viewsWithTag(tag);
        return views.empty() ? nullptr : views.front();
    }
};

quartz::Point centre(const Rect& r) { return { quartz::midX(r), quartz::midY(r) }; }

// Runs the same test once for each device profile name.
class Profiles : public LockScreen, public ::testing::WithParamInterface<const char*> { };

TEST_P(Profiles, ThumbIsDrawnAtItsRestFrame)
{
    makeRoot(GetParam());
    boot();
    // Gives the lock view half a second to settle after boot.
    device->wait(0.5);
    uikit::View* thumb = only(400);
    ASSERT_NE(thumb, nullptr);
    Rect rest = onScreen(*thumb);
    // The thumb's rest frame is centred exactly on the library's reported trackCenter [x, y]; the
    // checks below use EXPECT_FLOAT_EQ.
    nlohmann::json track = libraryState()["lockView"]["trackCenter"];
    EXPECT_FLOAT_EQ(centre(rest).x, track[0].get<float>());
    EXPECT_FLOAT_EQ(centre(rest).y, track[1].get<float>());

    Picture with = shot();
    thumb->setHidden(true); // what lies under it: the wallpaper
    Picture without = shot();
    Difference d = compare(with, without, rest);
    // At least a third of the thumb's frame differs from the wallpaper under it, and no pixel
    // outside the frame does.
    EXPECT_GT(d.inside, d.area / 3);
    EXPECT_EQ(d.outside, 0);
    // The message is built only when the check fails, so front() is read only from a non-empty
    // list.
    EXPECT_TRUE(renderer.missingArtwork().empty()) << renderer.missingArtwork().front();
}

INSTANTIATE_TEST_SUITE_P(Render, Profiles, ::testing::Values("iphone4s-5.1.1", "iphone5-6.1"),
    [](const auto& info) { return std::string(info.param).substr(0, 7); });

TEST_F(LockScreen, IconsShowWhileTheThumbIsHeldAndGoAfterTheRelease)
{
    boot();
    device->wait(0.5);
    Picture rest = shot();
    uikit::View* thumb = only(400);
    ASSERT_NE(thumb, nullptr);
    quartz::Point finger = centre(onScreen(*thumb));
    // The icons are the views tagged 1, 2 and 500.
    std::vector<uikit::View*> icons { only(1), only(2), only(500) };
    for (uikit::View* icon : icons)
        ASSERT_NE(icon, nullptr);

    // Presses the thumb's centre and holds it for half a second.
    device->touchDown(finger.x, finger.y);
    device->wait(0.5);
    Picture held = shot();
    std::vector<Rect> shown;
    for (uikit::View* icon : icons) {
        // This is an assert so that a hidden icon's frame is not recorded as shown.
        ASSERT_FALSE(icon->isHidden());
        Rect r = onScreen(*icon);
        shown.push_back(r);
        Difference d = compare(rest, held, r);
        // More than a quarter of each icon's frame changes from the resting picture.
        EXPECT_GT(d.inside, d.area / 4) << icon->tag();
    }
    EXPECT_TRUE(renderer.missingArtwork().empty()) << renderer.missingArtwork().front();

    device->touchUp(finger.x, finger.y);
    device->wait(0.3);
    Picture released = shot();
    // The frames recorded while the touch was held are compared with the resting picture; an
    // inside count of 0 means every pixel went back to rest.
    for (std::size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(compare(rest, released, shown[i]).inside, 0) << icons[i]->tag();
}

// With a passcode and the lock badges on, the thumb over an application brings its badge: drawn
// inside the badge's own frame and nowhere else.
TEST_F(LockScreen, LockBadgeIsDrawnInItsOwnFrame)
{
    // Uses the 4S profile with the passcode 1234.
    makeRoot("iphone4s-5.1.1", "1234");
    foundation::Value settings = storedSettings();
    // The badge setting is stored before boot so the lock screen reads it when it starts.
    settings.set("kLockBadges", foundation::Value::boolean(true));
    storeSettings(settings);
    boot();
    device->wait(0.5);
    quartz::Point finger = centre(onScreen(*only(400)));
    device->touchDown(finger.x, finger.y);
    device->wait(0.5);
    ASSERT_NE(only(500), nullptr);
    quartz::Point app = only(500)->center();
    // Moves the touch twice, first 1 point off and then onto the centre, so the last move is a
    // real change of position that ends on the application.
    device->touchMove(app.x + 1, app.y);
    device->touchMove(app.x, app.y);
    device->wait(0.5);
    // The badge is the view tagged 700.
    uikit::View* badge = only(700);
    ASSERT_NE(badge, nullptr);
    Rect frame = onScreen(*badge);
    Picture with = shot();
    badge->setHidden(true);
    Picture without = shot();
    Difference d = compare(with, without, frame);
    EXPECT_GT(d.inside, d.area / 2);
    EXPECT_EQ(d.outside, 0);
    // More than half the badge's frame changes when it is hidden, and nothing outside the frame
    // changes.
    EXPECT_TRUE(renderer.missingArtwork().empty()) << renderer.missingArtwork().front();
}

TEST_F(LockScreen, StockSliderIsDrawnWhenTheTrackIsOff)
{
    makeRoot();
    // With the lock bar setting false, the stock lock bar is the one drawn.
    setSetting("kLockBarDisabled", "false");
    boot();
    device->wait(0.5);
    auto* bar = static_cast<uikit::View*>(runtime::send<Object*>(stockLockView(), runtime::Sel("lockBar")));
    ASSERT_NE(bar, nullptr);
    // Requires exactly two subviews so that index 1 is the knob.
    ASSERT_EQ(bar->subviews().size(), 2u); // the track, then the knob
    uikit::View& knob = *bar->subviews()[1];
    Rect barRect = onScreen(*bar), knobRect = onScreen(knob);
    Picture with = shot();
    // The knob is hidden first and the bar second, so each comparison isolates one layer: the knob
    // alone, then the bar without its knob.
    knob.setHidden(true);
    Picture withoutKnob = shot();
    bar->setHidden(true);
    Picture withoutBar = shot();
    Difference k = compare(with, withoutKnob, knobRect);
    EXPECT_GT(k.inside, k.area / 2);
    EXPECT_EQ(k.outside, 0);
    Difference b = compare(withoutKnob, withoutBar, barRect); // the glass and its slot, edge to edge
    // Three quarters or more of the bar's frame changes, which shows the glass and its slot fill
    // it edge to edge.
    EXPECT_GT(b.inside, b.area * 3 / 4);
    EXPECT_EQ(b.outside, 0);
    EXPECT_TRUE(renderer.missingArtwork().empty()) << renderer.missingArtwork().front();
}

TEST_F(LockScreen, TrackThemeChangesTheThumb)
{
    boot();
    device->wait(0.5);
    Rect rest = onScreen(*only(400));
    Picture standard = shot();
    // Stores the theme, unlocks without sound through the away controller, then locks again,
    // waiting after each step. The lock screen is rebuilt with the new setting before the picture
    // is taken.
    auto relockWith = [&](const char* theme) {
        setSetting("kTrackTheme", theme);
        Object* controller = runtime::send<Object*>(runtime::lookUpClass("SBAwayController"), runtime::Sel("sharedAwayController"));
        runtime::send(controller, runtime::Sel("unlockWithSound:"), false);
        device->wait(2);
        device->lock();
        device->wait(1);
        return shot();
    };
    Picture black = relockWith("_black");
    ASSERT_NE(only(400), nullptr);
    // The theme leaves the thumb's frame unchanged, so the same rectangle is compared across
    // themes.
    ASSERT_EQ(onScreen(*only(400)), rest);
    Difference d = compare(standard, black, rest);
    // At least a tenth of the thumb's frame changes with the black theme, and nothing outside it.
    EXPECT_GT(d.inside, d.area / 10);
    EXPECT_EQ(d.outside, 0);
    // Back to the standard theme, the same pixels again: the theme made the difference.
    EXPECT_EQ(compare(standard, relockWith("_default"), rest).inside, 0);
}

TEST_F(LockScreen, FolderRowAppearsWhenOpen)
{
    makeRoot("iphone5-6.1");
    // kApp3 and kApp4 are stored before boot.
    setSetting("kApp3", "com.apple.mobilesafari");
    setSetting("kApp4", "com.apple.mobilephone");
    boot();
    device->wait(0.5);
    quartz::Point finger = centre(onScreen(*only(400)));
    device->touchDown(finger.x, finger.y);
    device->wait(0.5);
    Picture closed = shot();
    uikit::View* folder = only(4);
    ASSERT_NE(folder, nullptr);
    quartz::Point onto = centre(onScreen(*folder));
    device->touchMove(onto.x, onto.y);
    device->wait(0.6);
    // The library must report the folder open before the row is checked.
    ASSERT_EQ(libraryState()["lockView"]["isFolderOpen"], true);
    Picture open = shot();
    std::vector<uikit::View*> row = viewsWithTag(600);
    ASSERT_FALSE(row.empty());
    for (uikit::View* app : row) {
        Difference d = compare(closed, open, onScreen(*app));
        // Each view tagged 600 must have more than a quarter of its frame changed from the picture
        // taken while the folder was closed.
        EXPECT_GT(d.inside, d.area / 4) << onScreen(*app).origin.y;
    }
}

} // namespace
