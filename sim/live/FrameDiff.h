#pragma once
// What changed between two pictures of the screen: the smallest rectangle holding every pixel
// that differs, and its bytes as a frame sends them.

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

// The pixels of `rect` as RGBA bytes, row by row, not premultiplied (as a canvas takes them).
std::string rgbaBytes(const Picture& picture, PixelRect rect);

// `bytes` as one LZ4 block (the block format alone: no frame, no sizes; the reader knows the size
// the bytes come to); nothing when they are too many for LZ4 (past 2 GB).
std::optional<std::string> lz4Block(const std::string& bytes);

} // namespace ombrel::sim::live
