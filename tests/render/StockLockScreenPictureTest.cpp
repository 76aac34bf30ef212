// The stock lock screen's elements as the renderer draws them, on the phone without the library:
// the status bar in each style, the LCD bar, the clock and the date, the charging view, the album
// artwork. Each element is drawn inside its own frame: taking it away changes pixels there and
// nowhere else. Frames are read from the views.
#include "host/SpringBoard.h"
#include "host/lockscreen/AwayView.h"
#include "host/lockscreen/Plugins.h"
#include "host/lockscreen/TopBar.h"
#include "host/statusbar/StatusBar.h"
#include "platform/runtime/Send.h"
#include "sim/render/Renderer.h"
#include "tests/host/TestDevice.h"
#include "tests/render/PixelDifference.h"

#include <gtest/gtest.h>

using ombrel::sim::Picture;
using quartz::Rect;
using runtime::Object;
using rendertest::compare;
using rendertest::Difference;
using rendertest::onScreen;

namespace {

struct StockLockScreen : ::testing::Test {
    // Made before boot, as the command does: views made from artwork take its size.
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };
    std::unique_ptr<hosttest::TestDevice> device;

    void boot(host::BootOptions options = {})
    {
        device = std::make_unique<hosttest::TestDevice>(hosttest::Phone {}, std::move(options));
        ASSERT_TRUE(device->booted) << device->booted.error;
        (*device)->wait(1); // the status bar's crossfade and the lock screen settle
    }
    Picture shot()
    {
        host::DeviceState s = (*device)->state();
        return renderer.render((*device)->windows(), { float(s.screenWidth), float(s.screenHeight) });
    }
    host::AwayView& away()
    {
        return *static_cast<host::AwayView*>(runtime::send<Object*>(device->awayController(), runtime::Sel("awayView")));
    }
    // Hiding the view changes pixels inside its frame (at least `share` of them) and none outside.
    void expectDrawnInside(uikit::View& view, double share)
    {
        Rect frame = onScreen(view);
        Picture with = shot();
        view.setHidden(true);
        Picture without = shot();
        view.setHidden(false);
        Difference d = compare(with, without, frame);
        EXPECT_GT(d.inside, int(d.area * share)) << view.className();
        EXPECT_EQ(d.outside, 0) << view.className();
        EXPECT_TRUE(renderer.missingArtwork().empty()) << renderer.missingArtwork().front();
    }
};

// The three styles look different from each other, inside the bar only.
TEST_F(StockLockScreen, StatusBarStylesDifferInsideTheBar)
{
    boot();
    auto* bar = static_cast<host::StatusBar*>(host::springBoard().statusBar.get());
    ASSERT_NE(bar, nullptr);
    Rect frame = onScreen(*bar);
    std::vector<Picture> styles;
    for (std::int32_t style : { host::kStatusBarStyleDefault, host::kStatusBarStyleBlackTranslucent, host::kStatusBarStyleBlackOpaque }) {
        runtime::send(bar, runtime::Sel("requestStyle:animationParameters:"), style, static_cast<Object*>(nullptr));
        (*device)->wait(1);
        styles.push_back(shot());
    }
    for (std::size_t a = 0; a < styles.size(); ++a)
        for (std::size_t b = a + 1; b < styles.size(); ++b) {
            Difference d = compare(styles[a], styles[b], frame);
            EXPECT_GT(d.inside, d.area / 2) << a << " and " << b;
            EXPECT_EQ(d.outside, 0) << a << " and " << b;
        }
    expectDrawnInside(*bar, 0.5);
}

TEST_F(StockLockScreen, LcdBarIsDrawnUnderTheStatusBar)
{
    boot();
    uikit::View& bar = *away().topBar;
    EXPECT_EQ(onScreen(bar), quartz::makeRect(0, host::kStatusBarHeight, 320, host::kTopBarHeight));
    expectDrawnInside(bar, 0.75);
}

TEST_F(StockLockScreen, ClockAndDateAreDrawnInTheirLabels)
{
    boot();
    auto& date = static_cast<host::DateView&>(*away().dateView);
    expectDrawnInside(*date.timeLabel, 0.05);
    expectDrawnInside(*date.dateLabel, 0.02);
}

TEST_F(StockLockScreen, ChargingViewIsDrawnAndDimsTheWallpaper)
{
    boot();
    Rect wallpaper = onScreen(*away().wallpaper);
    Picture unplugged = shot();
    (*device)->setCharging(true);
    ASSERT_NE(away().chargingView, nullptr);
    Difference dimmed = compare(unplugged, shot(), wallpaper);
    EXPECT_GT(dimmed.inside, dimmed.area / 4);
    expectDrawnInside(*away().chargingView, 0.2);
}

TEST_F(StockLockScreen, AlbumArtworkAndReflectionAreDrawn)
{
    boot();
    (*device)->setMediaControlsShowing(true);
    (*device)->wait(1);
    auto* plugin = static_cast<host::PluginController*>(away().pluginController.get());
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(plugin->view->subviews().size(), 2u);
    expectDrawnInside(*plugin->view->subviews()[0], 0.9); // the cover, edge to edge
    expectDrawnInside(*plugin->view->subviews()[1], 0.3); // its reflection, fading out
}

} // namespace
