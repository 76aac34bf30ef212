// The rectangle a frame sends: every changed pixel inside it, nothing more, and its bytes as the
// page takes them.
#include "sim/live/FrameDiff.h"

#include <gtest/gtest.h>
#include <lz4.h>

namespace {

using ombrel::sim::Picture;
using ombrel::sim::live::PixelRect;

Picture blank(int width, int height)
{
    return Picture { width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0xff000000u) };
}

TEST(FrameDiff, TheChangedRectangleHoldsEveryChangedPixelAndNoMore)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;
        std::optional<PixelRect> expected;
    } cases[] = {
        { "nothing changed", {}, std::nullopt },
        { "one pixel", { { 3, 4 } }, PixelRect { 3, 4, 1, 1 } },
        { "the four corners", { { 0, 0 }, { 9, 0 }, { 0, 6 }, { 9, 6 } }, PixelRect { 0, 0, 10, 7 } },
        { "a diagonal", { { 2, 5 }, { 7, 1 } }, PixelRect { 2, 1, 6, 5 } },
        { "the last row's last pixel", { { 9, 6 } }, PixelRect { 9, 6, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture before = blank(10, 7), after = before;
        for (auto [x, y] : c.changed)
            after.pixels[std::size_t(y) * 10 + std::size_t(x)] = 0xffffffffu;
        EXPECT_EQ(ombrel::sim::live::changedRect(before, after), c.expected);
    }
}

TEST(FrameDiff, AnotherSizeIsAWholeNewPicture)
{
    EXPECT_EQ(ombrel::sim::live::changedRect(blank(10, 7), blank(7, 10)), (PixelRect { 0, 0, 7, 10 }));
    EXPECT_EQ(ombrel::sim::live::changedRect(Picture {}, blank(4, 4)), (PixelRect { 0, 0, 4, 4 }));
}

// Plain pixels as a canvas takes them: red, green, blue, alpha, colours no longer premultiplied.
TEST(FrameDiff, PlainPixelsAreRgbaAndNotPremultiplied)
{
    Picture picture = blank(3, 2);
    picture.pixels = { 0xff102030u, 0x00000000u, 0x80400000u, 0xffffffffu, 0x01010101u, 0x7f7f7f7fu };
    const std::string bytes = ombrel::sim::live::rgbaBytes(picture, { 0, 0, 3, 2 });
    const std::string expected {
        '\x10', '\x20', '\x30', '\xff', // opaque: as it is
        0, 0, 0, 0, // transparent
        '\x80', 0, 0, '\x80', // 0x40 premultiplied at half alpha: half red
        '\xff', '\xff', '\xff', '\xff',
        '\xff', '\xff', '\xff', '\x01',
        '\xff', '\xff', '\xff', '\x7f',
    };
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ombrel::sim::live::rgbaBytes(picture, { 1, 1, 1, 1 }), std::string("\xff\xff\xff\x01", 4));
}

// What the page unpacks is what was packed, byte for byte, whatever the bytes.
TEST(FrameDiff, AnLz4BlockUnpacksToItsBytes)
{
    std::string noise(1 << 20, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise)
        c = char((state = state * 1664525u + 1013904223u) >> 24);
    const std::pair<const char*, std::string> cases[] = {
        { "nothing", "" },
        { "one byte", "x" },
        { "a screen's worth of one colour", std::string(640 * 1136 * 4, '\x7f') },
        { "a megabyte of noise", noise },
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::optional<std::string> packed = ombrel::sim::live::lz4Block(bytes);
        ASSERT_TRUE(packed);
        std::string back(bytes.size(), '\0');
        EXPECT_EQ(LZ4_decompress_safe(packed->data(), back.data(), int(packed->size()), int(back.size())), int(bytes.size()));
        EXPECT_EQ(back, bytes);
    }
}

} // namespace
