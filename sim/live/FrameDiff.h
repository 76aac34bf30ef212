#pragma once
// What changed between two pictures of the screen: the smallest rectangle holding every pixel
// that differs, that rectangle cut out as a picture of its own, and its bytes as a frame sends them.

#include "sim/render/Picture.h"

#include <optional>
#include <string>

namespace ombrel::sim::live {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// Nothing when the pictures are the same; the whole of `after` when their sizes differ.
std::optional<PixelRect> changedRect(const Picture& before, const Picture& after);

// The pixels of `rect`, which must lie inside the picture.
Picture cut(const Picture& picture, PixelRect rect);

// The pixels of `rect` as RGBA bytes, row by row, not premultiplied (as a canvas takes them).
std::string rgbaBytes(const Picture& picture, PixelRect rect);

// `bytes` as a zlib stream (what a browser's DecompressionStream("deflate") reads), at a level from
// 1 (fastest) to 9; nothing when zlib fails.
std::optional<std::string> deflated(const std::string& bytes, int level = 1);

} // namespace ombrel::sim::live
