#pragma once
// The faces text is drawn in, and the measure of text that uikit lays out with. A font's name is
// looked up once through fontconfig (FontNames.h says what each name asks for) and its face kept
// for the life of the process; drawing and measuring then only look the name up in that cache.
// Both use the same face and size with unhinted advances, which scale with the size, so a label
// sized to fit and a text view's wrapped lines hold what is drawn at any pixel scale.

#include <cairo.h>
#include <string>
#include <string_view>

namespace uikit {
class Font;
}
typedef struct _FcConfig FcConfig;

namespace ombrel::sim {

// What fontconfig found for a name, as it will be drawn.
struct TextFace {
    std::string family; // the installed family, as fontconfig names it first
    std::string file;
    int weight = 0;     // fontconfig's scale, after any emboldening it asks for
    int slant = 0;      // FC_SLANT_*: oblique when fontconfig slants an upright face
    cairo_font_face_t* face = nullptr;
};

// The face for a name, looked up once and kept. Rendering is main-thread work, but the cache is
// guarded so a measure from elsewhere is safe.
const TextFace& textFace(std::string_view postScriptName);
// The lookup itself, uncached, among a given configuration's fonts (null: the process's).
TextFace resolveFace(std::string_view postScriptName, FcConfig*);
// Selects the font's face and size into the context (the system font at 17 points for no font, 17
// points for a size that is not positive).
void selectFont(cairo_t*, const uikit::Font*);
// The baseline that centres a line of the selected font vertically between `top` and
// `top + height`, as labels and text fields draw their one line.
double centredBaseline(cairo_t*, double top, double height);
// Tells uikit to measure text as it is drawn here (TextLayout.h).
void installTextMeasure();

} // namespace ombrel::sim
