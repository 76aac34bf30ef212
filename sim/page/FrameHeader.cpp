#include "sim/page/FrameHeader.h"

#include <algorithm>

namespace ombrel::sim::page {

namespace {

void putBigEndian(unsigned char* out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<unsigned char>(value & 0xff);
        value >>= 8;
    }
}

std::uint32_t clamp16(int value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0, 0xffff));
}

} // namespace

FrameHeader frameHeader(const Frame& frame)
{
    FrameHeader header{};
    putBigEndian(header.data(), static_cast<std::uint32_t>(frame.number), 4);
    putBigEndian(header.data() + 4, clamp16(frame.width), 2);
    putBigEndian(header.data() + 6, clamp16(frame.height), 2);
    return header;
}

} // namespace ombrel::sim::page
