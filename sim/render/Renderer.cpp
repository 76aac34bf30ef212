/*
 * Turns uikit windows into a Picture by wrapping the picture's own pixel vector in a cairo image
 * surface and letting one ViewPainter draw every window through a scale matrix. The Artwork cache
 * is held by shared pointer, both by the renderer and by the size provider handed to uikit::Image,
 * so image sizes keep answering after the renderer is destroyed. provideSizesOnly reads each SVG's
 * size once into a table and installs a provider over that table instead. The constructor and
 * provideSizesOnly both install the text measure.
 */
#include "sim/render/Renderer.h"

#include "platform/uikit/Image.h"
#include "platform/uikit/Window.h"
#include "sim/render/Artwork.h"
#include "sim/render/TextFaces.h"
#include "sim/render/ViewPainter.h"

#include <cairo.h>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <map>

namespace ombrel::sim {

// The compiled-in folder wins only when it exists as a directory; otherwise the path is built from
// the executable's own path, e.g. /opt/x/bin/ombrel gives /opt/x/share/ombrel/artwork.
std::string defaultArtworkFolder()
{
#ifdef OMBREL_ARTWORK_DIR
    if (std::filesystem::is_directory(OMBREL_ARTWORK_DIR))
        return OMBREL_ARTWORK_DIR;
#endif
    std::error_code error;
    // The error_code overload makes an unreadable /proc/self/exe return an empty string instead of
    // throwing.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path().parent_path() / "share" / "ombrel" / "artwork").lexically_normal().string();
}

namespace {

// Pixels a side: far past any screen, and few enough for the picture to fit in memory.
constexpr double kLargestPicture = 16384;

} // namespace

// A scale that is zero, negative or NaN fails the test and falls back to 1.
Renderer::Renderer(std::string artworkFolder, double scale)
    : m_artwork(std::make_shared<Artwork>(std::move(artworkFolder)))
    , m_scale(scale > 0 ? scale : 1)
{
    // The lambda holds its own copy of the shared pointer, so the Artwork lives as long as this
    // provider stays installed; a later call to setSizeProvider replaces it.
    uikit::Image::setSizeProvider([artwork = m_artwork](const std::string& name) { return artwork->size(name); });
    installTextMeasure();
}

Renderer::~Renderer() = default;

Picture Renderer::render(const std::vector<uikit::Window*>& windows, quartz::Size screen)
{
    // Bounded before they become pixel counts: a screen of no, infinite or absurd size (a device
    // profile gone wrong) draws nothing rather than asking for more memory than there is.
    double width = std::round(screen.width * m_scale), height = std::round(screen.height * m_scale);
    // Written negated so that NaN, which fails every comparison, is rejected too; e.g. 320 by 480
    // points at scale 2 passes as 640 by 960 pixels.
    if (!(width >= 1 && height >= 1 && width <= kLargestPicture && height <= kLargestPicture))
        return {};
    Picture picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 0xff000000u); // the dark glass
    // cairo's stride must equal width * 4 for the unpadded vector to be a valid surface buffer.
    assert(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, picture.width) == picture.width * 4);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.pixels.data()),
        CAIRO_FORMAT_ARGB32, picture.width, picture.height, picture.width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t toDevice;
    cairo_matrix_init_scale(&toDevice, m_scale, m_scale);
    ViewPainter painter(cr, *m_artwork);
    for (uikit::Window* window : windows)
        if (window)
            painter.paint(*window, toDevice);
    // The context goes first, then a flush makes sure every drawn pixel is in the vector before
    // the surface is released; the vector itself stays owned by the returned picture.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    m_artwork->endFrame();
    return picture;
}

void Renderer::answerAtOnce()
{
    m_artwork->setScaleNewSizes(true);
    m_artwork->warm(m_scale);
}

const std::vector<std::string>& Renderer::missingArtwork() const { return m_artwork->missing(); }

void Renderer::provideSizesOnly(const std::string& artworkFolder)
{
    // The temporary Artwork lives only inside the block, while the table outlives it through the
    // lambda's shared pointer.
    auto sizes = std::make_shared<std::map<std::string, quartz::Size>>();
    {
        Artwork artwork(artworkFolder);
        std::error_code error;
        // With the error_code overload a missing folder yields no entries, so the table is empty
        // and every name answers nullopt.
        for (const auto& entry : std::filesystem::directory_iterator(artworkFolder, error))
            if (entry.path().extension() == ".svg")
                if (std::optional<quartz::Size> size = artwork.size(entry.path().stem().string()))
                    sizes->emplace(entry.path().stem().string(), *size);
    }
    uikit::Image::setSizeProvider([sizes](const std::string& name) -> std::optional<quartz::Size> {
        auto found = sizes->find(name);
        return found == sizes->end() ? std::nullopt : std::optional<quartz::Size>(found->second);
    });
    installTextMeasure();
}

} // namespace ombrel::sim
