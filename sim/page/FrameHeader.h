#pragma once
// The 26 bytes before a frame's pixels in a binary WebSocket message, all big-endian, so the page
// can keep frames in order and place a changed rectangle before decoding: frame number, base frame
// (0 for a keyframe), input taken (uint32 each); screen width and height, the rectangle's x, y,
// width and height in pixels, and the pixels' format (0 PNG, 1 RGBA, 2 RGBA as LZ4) (uint16 each).

#include "sim/page/Backend.h"

#include <array>

namespace ombrel::sim::page {

inline constexpr std::size_t kFrameHeaderBytes = 26;
using FrameHeader = std::array<unsigned char, kFrameHeaderBytes>;

// Numbers wrap past 2^32 (over four years at 30 frames a second); sizes are clamped to 16 bits.
FrameHeader frameHeader(const Frame& frame);

} // namespace ombrel::sim::page
