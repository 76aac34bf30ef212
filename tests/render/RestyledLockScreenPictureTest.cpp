// The restyled lock screen as the renderer draws it: the clock in the chosen face and theme colour
// at its offset, the flat header in its theme, and a notification swiped aside, each inside its own
// frame.
#include "platform/uikit/Label.h"
#include "sim/render/Renderer.h"
#include "tests/lockview/DeviceFixture.h"
#include "tests/render/PixelDifference.h"

#include <cstdio>
#include <gtest/gtest.h>

using ombrel::sim::Picture;
using quartz::Rect;
using rendertest::compare;
using rendertest::Difference;
using rendertest::onScreen;

namespace {

struct RestyledLockScreen : lockviewtest::DeviceFixture {
    // Made before boot, as the command does: views made from artwork take its size.
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };

    Picture shot()
    {
        host::DeviceState s = device->state();
        return renderer.render(device->windows(), { float(s.screenWidth), float(s.screenHeight) });
    }
    uikit::Label* clock() const
    {
        if (uikit::View* date = find("SBAwayDateView"))
            for (const auto& sub : date->subviews())
                if (auto* label = dynamic_cast<uikit::Label*>(sub.get()); label && label->font() && label->font()->pointSize > 60)
                    return label;
        return nullptr;
    }
    // Pixels inside the rectangle (points, 2 pixels a point) whose colour is close to red, green, blue.
    static int pixelsNear(const Picture& p, Rect r, int red, int green, int blue)
    {
        int count = 0;
        for (int y = int(r.origin.y * 2); y < int((r.origin.y + r.size.height) * 2); ++y)
            for (int x = int(r.origin.x * 2); x < int((r.origin.x + r.size.width) * 2); ++x) {
                std::uint32_t px = p.at(x, y);
                int rr = (px >> 16) & 0xff, gg = (px >> 8) & 0xff, bb = px & 0xff;
                if (std::abs(rr - red) < 30 && std::abs(gg - green) < 30 && std::abs(bb - blue) < 30)
                    ++count;
            }
        return count;
    }
};

TEST_F(RestyledLockScreen, TheClockIsDrawnInTheChosenFaceAndColourAtItsOffset)
{
    makeRoot();
    setSetting("kDateHeaderFont", "AmericanTypewriter-Bold");
    setSetting("kDateHeaderFontColor", "_red");
    setSetting("kDateHeaderFontOffset", "10");
    boot();
    device->wait(1);
    uikit::Label* label = clock();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font()->name, "AmericanTypewriter-Bold");
    EXPECT_EQ(label->frame().origin.y, 10);
    Rect frame = onScreen(*label);
    Picture with = shot();
    // The theme's red (0.780, 0.200, 0.137) where the digits are.
    EXPECT_GT(pixelsNear(with, frame, 199, 51, 35), 200);
    label->setHidden(true);
    Picture without = shot();
    label->setHidden(false);
    Difference d = compare(with, without, frame);
    EXPECT_GT(d.inside, 200);
    EXPECT_EQ(d.outside, 0);
    // The same text in the stock face draws other pixels.
    label->setFont(uikit::Font::make("LockClock-Light", label->font()->pointSize).get());
    Difference face = compare(with, shot(), frame);
    EXPECT_GT(face.inside, 200);
    EXPECT_EQ(face.outside, 0);
}

TEST_F(RestyledLockScreen, TheFlatHeaderShowsItsThemeAndTheStatusBarTheSame)
{
    makeRoot();
    setSetting("kDateHeaderFlat", "true");
    setSetting("kDateHeaderTheme", "_green");
    boot();
    device->wait(1);
    Picture p = shot();
    // The top bar (under the 20-point status bar) and the status bar: the theme's green (0.165,
    // 0.612, 0.608) over most of a strip free of text.
    const Rect headerStrip = quartz::makeRect(0, 20, 40, 96);
    const Rect statusStrip = quartz::makeRect(40, 0, 60, 20);
    EXPECT_GT(pixelsNear(p, headerStrip, 42, 156, 155), int(headerStrip.size.width * headerStrip.size.height * 4 * 0.8));
    EXPECT_GT(pixelsNear(p, statusStrip, 42, 156, 155), int(statusStrip.size.width * statusStrip.size.height * 4 * 0.5));
}

// With the status bar hidden the top bar moves up into the status bar's strip, and nothing of the
// stock status bar is drawn there: inside the strip the picture is the same with it as without it.
TEST_F(RestyledLockScreen, AHiddenStatusBarLeavesNothingInItsStrip)
{
    for (const char* profile : { "iphone4s-5.1.1", "iphone5-6.1" }) {
        SCOPED_TRACE(profile);
        freshRoot(profile);
        setSetting("kHideStatusBar", "true");
        ASSERT_EXIT(
            {
                boot();
                device->wait(1);
                uikit::View* bar = find("UIStatusBar");
                uikit::View* topBar = find("TPLCDBar");
                if (!bar || !topBar)
                    std::exit(2);
                // Where the status bar stands on the stock lock screen.
                const Rect strip = quartz::makeRect(0, 0, bar->frame().size.width, bar->frame().size.height);
                Picture with = shot();
                bar->setHidden(true);
                Picture without = shot();
                bar->setHidden(false);
                Difference d = compare(with, without, strip);
                std::fprintf(stderr, "top bar at %g; status bar pixels %d inside its strip, %d outside\n", onScreen(*topBar).origin.y, d.inside,
                    d.outside);
                std::exit(onScreen(*topBar).origin.y == 0 && d.inside == 0 && d.outside == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace

namespace {

// A notification held aside by a finger is drawn where it is held, inside its moved frame.
TEST_F(RestyledLockScreen, ANotificationHeldAsideIsDrawnWhereItIs)
{
    boot();
    device->wait(1);
    ASSERT_TRUE(device->postBulletin("com.apple.MobileSMS", "Anna Haro", "See you at 8"));
    device->wait(1);
    uikit::View* cell = find("SBAwayBulletinFloatingCell");
    ASSERT_NE(cell, nullptr);
    Rect rest = onScreen(*cell);
    const double y = rest.origin.y + rest.size.height / 2;
    device->touchDown(200, y);
    device->touchMove(170, y);
    device->touchMove(140, y);
    Rect held = onScreen(*cell);
    EXPECT_EQ(held.origin.x, rest.origin.x - 60);
    Picture with = shot();
    uikit::View* container = cell->superview()->superview();
    container->setHidden(true);
    Picture without = shot();
    container->setHidden(false);
    Difference d = compare(with, without, held);
    EXPECT_GT(d.inside, d.area / 4);
    EXPECT_EQ(d.outside, 0);
    device->touchUp(140, y);
    device->wait(1);
    EXPECT_EQ(onScreen(*cell).origin.x, rest.origin.x) << "short of a third: back in place";
}

} // namespace
