// The quick note's card as the renderer draws it on a phone booted with the library: probes inside
// the views' own frames (2 pixels per point) for the card, its ruled lines, the typed text, the
// navigation bar in its tint, the rounded corner, the overlay's dimming and the keyboard.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "tests/lockview/DeviceFixture.h"
#include <cstdlib>
#include <gtest/gtest.h>

using ombrel::sim::Picture;
using runtime::Object;

namespace {

int channel(std::uint32_t colour, int shift) { return int((colour >> shift) & 0xff); }

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance)
            return false;
    return true;
}

struct NoteCard : lockviewtest::DeviceFixture {
    // Made before boot, as the command does.
    ombrel::sim::Renderer renderer { ombrel::sim::defaultArtworkFolder() };
    Picture shot()
    {
        host::DeviceState s = device->state();
        return renderer.render(device->windows(), { float(s.screenWidth), float(s.screenHeight) });
    }
    // The colour at a screen point.
    static std::uint32_t at(const Picture& p, float x, float y) { return p.at(int(x * 2), int(y * 2)); }
};

TEST_F(NoteCard, IsDrawnOverTheDimmedLockScreenWithRulesTextBarAndKeyboard)
{
    makeRoot("iphone5-6.1");
    setSetting("kActivatorTap", "2");
    setSetting("kActivatorDoubleTap", "no");
    setSetting("kWidgets", R"({"enabled": ["torch", "note"]})");
    boot();
    const Picture before = shot();
    device->touchDown(160, 50);
    device->wait(0.05);
    device->touchUp(160, 50);
    device->wait(1);
    ASSERT_TRUE(device->typeText("Buy milk"));
    device->wait(0.1);
    const Picture after = shot();

    // The card (5, 40, 310, 200) in white 0.916; its note view from y 84, ruled every 22 points
    // (the font's leading) at 6.5 + 22 i in the note view; the keyboard over the bottom 216 points.
    constexpr std::uint32_t kCard = 0xffeaeaea, kRule = 0xffd0d0d0, kKeyboard = 0xff8f94a1;
    EXPECT_TRUE(near(at(after, 300, 100), kCard)) << std::hex << at(after, 300, 100);
    EXPECT_TRUE(near(at(after, 300, 84 + 28.5f), kRule)) << std::hex << at(after, 300, 84 + 28.5f);
    EXPECT_TRUE(near(at(after, 300, 84 + 6.5f + 22 * 4), kRule));
    EXPECT_FALSE(near(at(after, 6, 41), kCard)) << "the card's corner is rounded off";
    EXPECT_TRUE(near(at(after, 160, 568 - 216 + 5), kKeyboard)) << std::hex << at(after, 160, 357); // above the keys

    // The text leaves ink on the first line's box, left of the card's middle, and none right of it.
    int ink = 0, stray = 0;
    for (float y = 84 + 10; y < 84 + 26; y += 0.5f) {
        for (float x = 14; x < 100; x += 0.5f)
            ink += !near(at(after, x, y), kCard, 8);
        for (float x = 200; x < 300; x += 0.5f)
            stray += !near(at(after, x, y), kCard, 8);
    }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(stray, 0);

    // The bar: a grey of its 0.8 tint between the Cancel button and the title.
    const std::uint32_t bar = at(after, 100, 62);
    EXPECT_EQ(channel(bar, 0), channel(bar, 8));
    EXPECT_EQ(channel(bar, 8), channel(bar, 16));
    EXPECT_GE(channel(bar, 0), 180);
    EXPECT_LE(channel(bar, 0), 225);

    // Beside the card and above the keyboard the lock screen shows through the overlay, dimmed to
    // 0.6 of what it was (black at alpha 0.4 over it).
    for (float y : { 260.f, 320.f }) {
        const std::uint32_t was = at(before, 160, y), now = at(after, 160, y);
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(channel(now, shift), channel(was, shift) * 0.6, 2) << "at y " << y;
    }
}

} // namespace
