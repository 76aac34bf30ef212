/*
 * Packs a frame's numbers into the fixed 26-byte header. Three 32-bit fields sit at offsets 0, 4
 * and 8, and seven 16-bit fields follow from offset 12, each written most significant byte first.
 */
#include "sim/page/FrameHeader.h"

#include <algorithm>

namespace ombrel::sim::page {

namespace {

void putBigEndian(unsigned char* out, std::uint32_t value, int bytes)
{
    // Fills from the last byte backwards, so 0x1234 written in 2 bytes gives 0x12 then 0x34.
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<unsigned char>(value & 0xff);
        value >>= 8;
    }
}

std::uint32_t clamp16(int value)
{
    // A negative x becomes 0 and a width of 70000 becomes 65535.
    return static_cast<std::uint32_t>(std::clamp(value, 0, 0xffff));
}

} // namespace

FrameHeader frameHeader(const Frame& frame)
{
    FrameHeader header{};
    putBigEndian(header.data(), static_cast<std::uint32_t>(frame.number), 4);
    putBigEndian(header.data() + 4, static_cast<std::uint32_t>(frame.base), 4);
    putBigEndian(header.data() + 8, frame.input, 4);
    int at = 12;
    for (int value : {frame.width, frame.height, frame.x, frame.y, frame.w, frame.h, int(frame.format)}) {
        putBigEndian(header.data() + at, clamp16(value), 2);
        at += 2;
    }
    return header;
}

} // namespace ombrel::sim::page
