/*
 * Encodes a Picture of premultiplied 32-bit pixels as PNG, either into a file or into a string.
 * Both entry points reject a picture whose size does not match its pixel count. They then share
 * encode(), which writes RGB when every pixel is opaque and straight RGBA otherwise. Rows are
 * converted one at a time into a buffer owned by the caller.
 */
#include "sim/render/Picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace ombrel::sim {

// Outside the picture this answers 0. Inside, pixels are read row-major.
std::uint32_t Picture::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

namespace {

bool opaque(const Picture& picture)
{
    return std::all_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xff; });
}

// One row of premultiplied native words as PNG bytes: RGB for an opaque picture, else straight
// (not premultiplied) RGBA.
void convertRow(const std::uint32_t* in, int width, bool rgb, png_byte* out)
{
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = in[x];
        // The native word holds alpha in its top byte, then red, green and blue.
        unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (rgb) {
            *out++ = png_byte(r);
            *out++ = png_byte(g);
            *out++ = png_byte(b);
            continue;
        }
        if (a != 0 && a != 0xff) {
            // Un-premultiplies with rounding: r 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // Alpha 0 and 0xff leave the channels as they are.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        *out++ = png_byte(r);
        *out++ = png_byte(g);
        *out++ = png_byte(b);
        *out++ = png_byte(a);
    }
}

// libpng reports errors by longjmp; everything that needs freeing lives outside this frame.
void appendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flushNothing(png_structp) { }

// Into a file, or appended to a string when `file` is nothing.
bool encode(const Picture& picture, std::FILE* file, std::string* bytes, int level, std::vector<png_byte>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng's errors jump back here. The structures are destroyed and the call fails, while the
    // row buffer is freed by its owner.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    const bool rgb = opaque(picture);
    if (file)
        png_init_io(png, file);
    else
        png_set_write_fn(png, bytes, &appendToString, &flushNothing);
    // Levels outside 0 to 9 are clamped to the nearest end.
    png_set_compression_level(png, std::clamp(level, 0, 9));
    // One cheap filter: adaptive filtering costs more than it saves on rendered frames.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
        rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
        PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // Three bytes per pixel for RGB, four for RGBA.
    row.resize(std::size_t(picture.width) * (rgb ? 3 : 4));
    for (int y = 0; y < picture.height; ++y) {
        convertRow(&picture.pixels[std::size_t(y) * std::size_t(picture.width)], picture.width, rgb, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const Picture& picture, const std::string& path, int level)
{
    // Checked before fopen, so a bad picture leaves no empty file behind.
    if (picture.width <= 0 || picture.height <= 0
        || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<png_byte> row;
    bool written = encode(picture, file, nullptr, level, row);
    // A failing fclose also counts as failure. A partly written file is removed.
    written = std::fclose(file) == 0 && written;
    if (!written)
        std::remove(path.c_str());
    return written;
}

std::optional<std::string> encodePng(const Picture& picture, int level)
{
    if (picture.width <= 0 || picture.height <= 0
        || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return std::nullopt;
    std::string bytes;
    std::vector<png_byte> row;
    // On failure the partly appended bytes are discarded with the local string.
    if (!encode(picture, nullptr, &bytes, level, row))
        return std::nullopt;
    return bytes;
}

} // namespace ombrel::sim
