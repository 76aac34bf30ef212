#include "sim/render/TextFaces.h"

#include "platform/uikit/Font.h"
#include "platform/uikit/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ombrel::sim {

cairo_font_face_t* textFace(bool bold)
{
    // Made once; they live as long as the process, as cairo's own font caches do.
    static cairo_font_face_t* regular = cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    static cairo_font_face_t* heavy = cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    return bold ? heavy : regular;
}

bool isBoldFontName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

void selectFont(cairo_t* cr, const uikit::Font* font)
{
    cairo_set_font_face(cr, textFace(font && isBoldFontName(font->name)));
    cairo_set_font_size(cr, font && font->pointSize > 0 ? font->pointSize : 17);
}

void installTextMeasure()
{
    uikit::setTextMeasure([](std::string_view text, const uikit::Font& font) -> quartz::Float {
        // A context of its own, for the life of the process: measuring draws nothing.
        static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        static cairo_t* cr = cairo_create(surface);
        selectFont(cr, &font);
        const std::string run(text); // cairo wants it NUL-terminated
        cairo_text_extents_t extents;
        cairo_text_extents(cr, run.c_str(), &extents);
        return quartz::Float(extents.x_advance);
    });
}

} // namespace ombrel::sim
