// The brightness panel as the renderer draws it on a booted phone: inside the panel's own frame the
// picture darkens where the panel lies, and the slider shows its blue minimum part left of the
// thumb, its grey rest right of it and the white thumb at the current light (0.5).
#include "platform/runtime/Send.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "sim/render/SliderPainter.h"
#include "tests/lockview/DeviceFixture.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using ombrel::sim::Picture;
using quartz::Point;
using quartz::Rect;

namespace {

struct BrightnessPanel : lockviewtest::DeviceFixture {
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };

    Picture shot()
    {
        host::DeviceState s = device->state();
        return renderer.render(device->windows(), { float(s.screenWidth), float(s.screenHeight) });
    }
};

std::uint32_t opaque(const double (&rgb)[3])
{
    auto c = [](double v) { return std::uint32_t(std::lround(v * 255)); };
    return 0xff000000u | c(rgb[0]) << 16 | c(rgb[1]) << 8 | c(rgb[2]);
}

bool near(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2)
            return false;
    return true;
}

int luminance(std::uint32_t p) { return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff); }

std::uint32_t at(const Picture& picture, Point p) { return picture.at(int(p.x * 2), int(p.y * 2)); }

TEST_F(BrightnessPanel, IsDrawnInsideItsFrame)
{
    makeRoot("iphone5-6.1");
    boot();
    device->wait(0.5);
    Picture before = shot();
    runtime::send(stockLockView(), runtime::Sel("activatorBrightness"));
    device->wait(0.5);
    Picture after = shot();

    auto* stock = static_cast<uikit::View*>(stockLockView());
    uikit::View* panel = stock->subviews().back().get();
    ASSERT_FALSE(panel->subviews().empty());
    auto* slider = dynamic_cast<uikit::Slider*>(panel->subviews().front().get());
    ASSERT_NE(slider, nullptr);
    const Rect frame = panel->presentedFrame();
    EXPECT_EQ(frame.origin.y, 568 - 50);

    // The panel's dark ground, beside the slider: darker than what lay there before.
    for (Point p : { Point { frame.origin.x + 4, frame.origin.y + 4 }, Point { frame.origin.x + 316, frame.origin.y + 46 } })
        EXPECT_LT(luminance(at(after, p)), luminance(at(before, p)) * 0.5 + 3) << p.x << "," << p.y;

    // The slider, in its own frame converted to the screen.
    const Rect s = slider->frame();
    const Point origin = panel->convertPointTo(s.origin, nullptr);
    const Rect thumb = slider->thumbRect();
    const float cy = origin.y + thumb.origin.y + thumb.size.height / 2;
    const float cx = origin.x + thumb.origin.x + thumb.size.width / 2;
    EXPECT_FLOAT_EQ(cx, 160);
    EXPECT_TRUE(near(at(after, { cx, cy }), 0xffffffff)) << std::hex << at(after, { cx, cy });
    EXPECT_TRUE(near(at(after, { origin.x + 40, cy }), opaque(ombrel::sim::kSliderMinimumTrack))) << std::hex << at(after, { origin.x + 40, cy });
    EXPECT_TRUE(near(at(after, { origin.x + s.size.width - 40, cy }), opaque(ombrel::sim::kSliderMaximumTrack)))
        << std::hex << at(after, { origin.x + s.size.width - 40, cy });
    // Above and below the track, inside the slider's frame, the panel's ground shows through.
    EXPECT_EQ(at(after, { origin.x + 40, origin.y + 1 }), at(after, { frame.origin.x + 4, origin.y + 1 }));
}

} // namespace
