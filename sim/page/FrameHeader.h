#pragma once
// The 8 bytes before a frame's PNG in a binary WebSocket message, so the page can drop a stale
// frame and size its canvas before decoding: frame number (uint32), width and height in pixels
// (uint16 each), all big-endian.

#include "sim/page/Backend.h"

#include <array>

namespace ombrel::sim::page {

using FrameHeader = std::array<unsigned char, 8>;

// The number wraps past 2^32 (over four years at 30 frames a second); sizes are clamped to 16 bits.
FrameHeader frameHeader(const Frame& frame);

} // namespace ombrel::sim::page
