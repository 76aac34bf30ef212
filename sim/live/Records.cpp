/*
 * Frames the byte stream between the command and its live children. A record is a kind byte, a
 * 4-byte big-endian payload length and the payload. A frame payload starts with a 26-byte
 * big-endian header. writeAll and readAll loop until every byte has moved and retry calls
 * interrupted by a signal. readLine takes one byte per read, so bytes after the line stay in the
 * descriptor for readRecord.
 */
#include "sim/live/Records.h"

#include <cerrno>
#include <unistd.h>

namespace ombrel::sim::live {

// A zero-byte write counts as failure, like an error; bytes written before a failure stay sent, so
// a false can leave a record half on the stream.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

namespace {

bool readAll(int fd, char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Appends the low `bytes` bytes of v, most significant first: v 258 with 4 bytes gives 00 00 01
// 02, and bigEndian reads them back as 258.
void putBigEndian(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += char((v >> (8 * i)) & 0xff);
}

std::uint32_t bigEndian(std::string_view in, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | std::uint8_t(in[at + std::size_t(i)]);
    return v;
}

} // namespace

std::optional<std::string> readLine(int fd, std::size_t limit)
{
    std::string line;
    // The size test runs before each byte. With limit 2, "ab\n" gives "ab", but "abc\n" gives
    // nothing. A stream that ends mid-line also gives nothing.
    for (char c; line.size() <= limit;) {
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

bool writeRecord(int fd, char kind, std::string_view payload)
{
    std::string head(1, kind);
    putBigEndian(head, std::uint32_t(payload.size()), 4);
    return writeAll(fd, head.data(), head.size()) && writeAll(fd, payload.data(), payload.size());
}

std::optional<Record> readRecord(int fd, std::size_t limit)
{
    char head[5];
    if (!readAll(fd, head, sizeof head))
        return std::nullopt;
    const std::size_t size = bigEndian(std::string_view(head, 5), 1, 4);
    // An oversized length returns before any of its payload is read.
    if (size > limit)
        return std::nullopt;
    Record record { head[0], std::string(size, '\0') };
    if (size && !readAll(fd, record.payload.data(), size))
        return std::nullopt;
    return record;
}

std::string framePayload(FrameHeader h, std::string_view pixels)
{
    std::string out;
    out.reserve(kFrameHeaderBytes + pixels.size());
    putBigEndian(out, h.number, 4);
    putBigEndian(out, h.base, 4);
    putBigEndian(out, h.input, 4);
    // Seven 16-bit fields after three 32-bit ones make 12 + 14 = 26 bytes, matching the offsets
    // frameHeader reads back.
    for (std::uint16_t value : { h.width, h.height, h.x, h.y, h.w, h.h, h.format })
        putBigEndian(out, value, 2);
    out.append(pixels);
    return out;
}

std::optional<FrameHeader> frameHeader(std::string_view payload)
{
    if (payload.size() < kFrameHeaderBytes)
        return std::nullopt;
    auto u16 = [&](std::size_t at) { return std::uint16_t(bigEndian(payload, at, 2)); };
    return FrameHeader { bigEndian(payload, 0, 4), bigEndian(payload, 4, 4), bigEndian(payload, 8, 4), u16(12), u16(14), u16(16), u16(18), u16(20), u16(22), u16(24) };
}

} // namespace ombrel::sim::live
