#pragma once
// The faces text is drawn in, and the measure of text that uikit lays out with: DejaVu Sans for
// every font name, bold when the name says Bold (the phone's Helvetica and handwriting faces are
// not installed here). Measuring and drawing use the same face and size, so a label sized to fit
// and a text view's wrapped lines hold what is drawn.

#include <cairo.h>
#include <string_view>

namespace uikit {
class Font;
}

namespace ombrel::sim {

cairo_font_face_t* textFace(bool bold);
bool isBoldFontName(std::string_view name);
// Selects the font's face and size into the context (17 points for a size that is not positive).
void selectFont(cairo_t*, const uikit::Font*);
// Tells uikit to measure text as it is drawn here (TextLayout.h).
void installTextMeasure();

} // namespace ombrel::sim
