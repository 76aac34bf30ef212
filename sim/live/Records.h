#pragma once
// What the live phone and the live Settings application send up their pipe to the command: records
// of a kind letter, a 32-bit length and the payload, so frames (PNG bytes) and JSON travel on one
// stream without escaping. Commands go down as JSON lines.
//
//   'F'  a frame: number, base (0: a keyframe), input taken (uint32 each); screen width and
//        height, the changed rectangle's x, y, width, height, the format (0 PNG, 1 RGBA,
//        2 RGBA as LZ4) (uint16 each; big-endian); the pixels
//   'J'  a JSON message: {"type": "trace" | "state" | "reply" | "pane" | ...}
//   'H'  the continuation of a SpringBoard that was killed (JSON), sent before it exits

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::sim::live {

// The pipes a live child speaks on, beside its standard streams (which stay the command's):
// commands in, records out.
inline constexpr int kChildIn = 3, kChildOut = 4;

// One line read from a descriptor a byte at a time (so nothing after it is taken), without its
// line feed; nothing at the end of the stream.
std::optional<std::string> readLine(int fd, std::size_t limit = 64u << 20);

struct Record {
    char kind = 0;
    std::string payload;
};

// All the bytes written, retrying short and interrupted writes; false when the reader has gone.
bool writeAll(int fd, const char* data, std::size_t size);

// The whole record written, retrying short writes; false when the reader has gone.
bool writeRecord(int fd, char kind, std::string_view payload);
// The next record; nothing at the end of the stream or on a damaged one (a length past the limit).
std::optional<Record> readRecord(int fd, std::size_t limit = 64u << 20);

// A frame is the pixels of the rectangle that changed since frame `base` (the whole screen when
// base is 0), as a PNG or plain RGBA; no rectangle when no pixel changed but input was taken.
struct FrameHeader {
    std::uint32_t number = 0, base = 0, input = 0;
    std::uint16_t width = 0, height = 0;
    std::uint16_t x = 0, y = 0, w = 0, h = 0;
    std::uint16_t format = 0;
};
inline constexpr std::size_t kFrameHeaderBytes = 26;
std::string framePayload(FrameHeader, std::string_view pixels);
std::optional<FrameHeader> frameHeader(std::string_view payload); // the pixels follow its 26 bytes

} // namespace ombrel::sim::live
