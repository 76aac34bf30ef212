/*
 * Renders and caches SVG artwork. source() opens each name's file once and remembers the result,
 * even a failure. surface() serves cached renderings by (name, width, height), and may first serve
 * a quick scaled copy of the largest exact rendering. It renders exactly only when no usable entry
 * exists. keep() and drop() add and subtract each surface's stride×height in m_bytes. endFrame()
 * compares that total with kCacheLimit to evict the surfaces the last frame did not use, then
 * advances the frame counter that surface() stamps on every hit.
 */
#include "sim/render/Artwork.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <librsvg/rsvg.h>

namespace ombrel::sim {

namespace {

// Enough for every size of every artwork of a few minutes of animation.
constexpr std::size_t kCacheLimit = 96u << 20;

// Opaque artwork (a wallpaper) is kept without alpha: drawing it is then a copy, not a blend.
cairo_surface_t* withoutAlphaWhenOpaque(cairo_surface_t* surface)
{
    // Any pixel whose alpha byte is below 0xff returns the surface unchanged, so only fully opaque
    // artwork is converted.
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff)
                return surface;
    }
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo requires a flush before writing the data directly and mark_dirty after. Both formats
    // hold 32 bits per pixel, so one copy of stride×height bytes moves every row.
    cairo_surface_flush(opaque);
    std::memcpy(cairo_image_surface_get_data(opaque), data, std::size_t(stride) * std::size_t(height));
    cairo_surface_mark_dirty(opaque);
    // The caller's ARGB surface is consumed: it gets back either it or its replacement, never
    // both.
    cairo_surface_destroy(surface);
    return opaque;
}

} // namespace

Artwork::Artwork(std::string folder)
    : m_folder(std::move(folder))
{
}

Artwork::~Artwork()
{
    // The cache owns every surface it kept and every handle it opened.
    for (auto& [key, rendered] : m_rendered)
        cairo_surface_destroy(rendered.surface);
    for (auto& [name, source] : m_sources)
        if (source.handle)
            g_object_unref(source.handle);
}

const Artwork::Source& Artwork::source(const std::string& name)
{
    auto found = m_sources.find(name);
    if (found != m_sources.end())
        return found->second;
    // A failed open still stores a Source with a null handle, so a missing name is not tried on
    // disk again.
    Source made;
    // A name is a file name, never a path: nothing outside the folder is read.
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
        GError* error = nullptr;
        made.handle = rsvg_handle_new_from_file((m_folder + "/" + name + ".svg").c_str(), &error);
        if (error)
            g_error_free(error);
    }
    if (made.handle) {
        gdouble width = 0, height = 0;
        // This fails when the SVG has no absolute width and height. The view box then gives the
        // size, and without one the size stays 0×0, which render() treats as no scaling.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(made.handle, &width, &height)) {
            // No absolute width and height: the view box gives the size.
            gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
            RsvgLength w, h;
            RsvgRectangle box {};
            rsvg_handle_get_intrinsic_dimensions(made.handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
            width = hasViewBox ? box.width : 0;
            height = hasViewBox ? box.height : 0;
        }
        made.size = { quartz::Float(width), quartz::Float(height) };
    }
    return m_sources.emplace(name, made).first->second;
}

std::optional<quartz::Size> Artwork::size(const std::string& name)
{
    const Source& s = source(name);
    if (!s.handle)
        return std::nullopt;
    return s.size;
}

cairo_surface_t* Artwork::surface(const std::string& name, int width, int height)
{
    // Hits are stamped with the current frame. A scaled entry made in frame 5 is served again in
    // frame 5. Asked for in frame 6, it is dropped and rendered exactly.
    auto key = std::make_tuple(name, width, height);
    auto found = m_rendered.find(key);
    if (found != m_rendered.end()) {
        // A scaled stand-in asked for again in a later frame: the size has come to rest.
        if (!found->second.scaled || found->second.lastFrame == m_frame) {
            found->second.lastFrame = m_frame;
            return found->second.surface;
        }
        drop(found);
    } else if (m_scaleNewSizes) {
        if (cairo_surface_t* scaled = scaledFromLargest(name, width, height)) {
            keep(key, scaled, true);
            return scaled;
        }
    }
    const Source& s = source(name);
    if (!s.handle) {
        if (std::find(m_missing.begin(), m_missing.end(), name) == m_missing.end()) {
            m_missing.push_back(name);
            std::cerr << "ombrel: no artwork for \"" << name << "\"\n";
        }
        // Nothing is cached for a missing name. Later calls stop at the remembered failed Source
        // and print nothing more.
        return nullptr;
    }
    cairo_surface_t* surface = render(s, name, width, height);
    keep(key, surface, false);
    return surface;
}

cairo_surface_t* Artwork::render(const Source& s, const std::string& name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport { 0, 0, double(width), double(height) };
    GError* error = nullptr;
    // The artwork is stretched to the drawn size, as an image view stretches its image.
    if (s.size.width > 0 && s.size.height > 0) {
        // The artwork is scaled on each axis on its own. A 20×10 artwork drawn at 40×30 is scaled
        // 2 by 3 and rendered into a 20×10 viewport. Without an own size, librsvg fits the
        // document into the pixel viewport instead.
        cairo_scale(cr, width / double(s.size.width), height / double(s.size.height));
        viewport = { 0, 0, double(s.size.width), double(s.size.height) };
    }
    // On failure the message is printed, but the surface is still returned and kept for that size.
    if (!rsvg_handle_render_document(s.handle, cr, &viewport, &error)) {
        std::cerr << "ombrel: artwork \"" << name << "\" did not render: " << (error ? error->message : "?") << '\n';
    }
    if (error)
        g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return withoutAlphaWhenOpaque(surface);
}

cairo_surface_t* Artwork::scaledFromLargest(const std::string& name, int width, int height)
{
    cairo_surface_t* largest = nullptr;
    long largestArea = 0;
    // The map orders keys by name first, so lower_bound from (name, 0, 0) reaches this name's
    // entries. The loop stops at the first other name. Only exact renderings are candidates, so a
    // scaled copy is never scaled again.
    for (auto it = m_rendered.lower_bound(std::make_tuple(name, 0, 0)); it != m_rendered.end() && std::get<0>(it->first) == name; ++it) {
        const long area = long(std::get<1>(it->first)) * long(std::get<2>(it->first));
        if (!it->second.scaled && area > largestArea) {
            largest = it->second.surface;
            largestArea = area;
        }
    }
    if (!largest || width <= 0 || height <= 0)
        return nullptr;
    // Keeps the source's format, so an opaque RGB24 rendering stays without alpha. The SOURCE
    // operator copies pixels rather than blending them onto the new surface.
    cairo_surface_t* surface = cairo_image_surface_create(cairo_image_surface_get_format(largest), width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, width / double(cairo_image_surface_get_width(largest)), height / double(cairo_image_surface_get_height(largest)));
    cairo_set_source_surface(cr, largest, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

void Artwork::keep(std::tuple<std::string, int, int> key, cairo_surface_t* surface, bool scaled)
{
    // Byte accounting is stride×height, the same measure drop() subtracts and endFrame() compares
    // with kCacheLimit.
    m_bytes += std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
    m_rendered.emplace(std::move(key), Rendered { surface, m_frame, scaled });
}

void Artwork::warm(double scale)
{
    std::error_code error;
    // With the error code, a folder that cannot be listed makes the loop run no times rather than
    // throw.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        if (entry.path().extension() != ".svg")
            continue;
        const std::string name = entry.path().stem().string();
        const Source& s = source(name);
        // Sizes round to whole pixels: a 20.4-point artwork at scale 2 becomes 41 pixels.
        // Zero-size artwork and sizes already cached are skipped.
        const int width = int(std::lround(s.size.width * scale)), height = int(std::lround(s.size.height * scale));
        if (!s.handle || width <= 0 || height <= 0 || m_rendered.count(std::make_tuple(name, width, height)))
            continue;
        keep(std::make_tuple(name, width, height), render(s, name, width, height), false);
    }
}

void Artwork::drop(std::map<std::tuple<std::string, int, int>, Rendered>::iterator it)
{
    m_bytes -= std::size_t(cairo_image_surface_get_stride(it->second.surface))
        * std::size_t(cairo_image_surface_get_height(it->second.surface));
    cairo_surface_destroy(it->second.surface);
    m_rendered.erase(it);
}

void Artwork::endFrame()
{
    if (m_bytes > kCacheLimit) {
        // Runs only over the limit. It drops every surface whose last use was not the frame just
        // drawn.
        for (auto it = m_rendered.begin(); it != m_rendered.end();) {
            // The next iterator is taken before drop(), because erasing invalidates the current
            // one.
            auto next = std::next(it);
            if (it->second.lastFrame != m_frame)
                drop(it);
            it = next;
        }
    }
    // Advanced after eviction, so a surface drawn in this frame survives at least until the end of
    // the next one.
    ++m_frame;
}

} // namespace ombrel::sim
