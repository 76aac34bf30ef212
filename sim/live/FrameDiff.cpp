/*
 * Finds the smallest rectangle of differing pixels between two pictures, turns such a rectangle
 * into RGBA bytes, and packs bytes as one raw LZ4 block. The output of each function is the input
 * type of the next: a PixelRect for rgbaBytes, then a byte string for lz4Block.
 */
#include "sim/live/FrameDiff.h"

#include <algorithm>
#include <cstring>
#include <lz4.h>

namespace ombrel::sim::live {

std::optional<PixelRect> changedRect(const Picture& before, const Picture& after)
{
    if (before.width != after.width || before.height != after.height || before.pixels.size() != after.pixels.size())
        return PixelRect { 0, 0, after.width, after.height };
    const int width = after.width, height = after.height;
    const std::size_t rowBytes = std::size_t(width) * sizeof(std::uint32_t);
    auto row = [&](const Picture& p, int y) { return p.pixels.data() + std::size_t(y) * std::size_t(width); };
    int top = 0;
    // Whole rows are compared first; if every row matches, the pictures are the same.
    while (top < height && std::memcmp(row(before, top), row(after, top), rowBytes) == 0)
        ++top;
    if (top == height)
        return std::nullopt;
    int bottom = height - 1;
    // Row `top` is known to differ, so this scan stops there.
    while (bottom > top && std::memcmp(row(before, bottom), row(after, bottom), rowBytes) == 0)
        --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint32_t* a = row(before, y);
        const std::uint32_t* b = row(after, y);
        int x = 0;
        // Each row is scanned only up to the leftmost change found so far, so rows cost less as
        // the bounds widen.
        while (x < left && a[x] == b[x])
            ++x;
        left = std::min(left, x);
        int r = width - 1;
        while (r > right && a[r] == b[r])
            --r;
        right = std::max(right, r);
    }
    // Example: rows 2 to 3 differ at columns 1 to 4, giving {1, 2, 4, 2}.
    return PixelRect { left, top, right - left + 1, bottom - top + 1 };
}

std::string rgbaBytes(const Picture& picture, PixelRect rect)
{
    std::string out(std::size_t(rect.w) * std::size_t(rect.h) * 4, '\0');
    char* to = out.data();
    for (int y = 0; y < rect.h; ++y) {
        const std::uint32_t* from = picture.pixels.data() + std::size_t(rect.y + y) * std::size_t(picture.width) + std::size_t(rect.x);
        for (int x = 0; x < rect.w; ++x, to += 4) {
            const std::uint32_t p = from[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Channels are premultiplied; divide by alpha with rounding. For example, a=128 and
            // r=64 gives (16320+64)/128 = 128. At a=0 or a=255 the channels are left as they are.
            if (a != 255 && a != 0) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            to[0] = char(r);
            to[1] = char(g);
            to[2] = char(b);
            to[3] = char(a);
        }
    }
    return out;
}

std::optional<std::string> lz4Block(const std::string& bytes)
{
    if (bytes.size() > std::size_t(LZ4_MAX_INPUT_SIZE))
        return std::nullopt;
    std::string out(std::size_t(LZ4_compressBound(int(bytes.size()))), '\0');
    const int size = LZ4_compress_default(bytes.data(), out.data(), int(bytes.size()), int(out.size()));
    // An empty input compresses to 0 bytes, which is kept as an empty block and not treated as a
    // failure.
    if (size <= 0 && !bytes.empty())
        return std::nullopt;
    out.resize(std::size_t(std::max(size, 0)));
    return out;
}

} // namespace ombrel::sim::live
