#include "sim/render/TextFaces.h"

#include "platform/uikit/Font.h"
#include "platform/uikit/TextLayout.h"
#include "sim/render/FontNames.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace ombrel::sim {

namespace {

const FcChar8* fcString(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::string stringOf(FcPattern* font, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(font, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

int numberOf(FcPattern* font, const char* object, int otherwise)
{
    double value = 0;
    return FcPatternGetDouble(font, object, 0, &value) == FcResultMatch ? int(value) : otherwise;
}

bool isFamily(FcPattern* font, const std::string& family)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(value, fcString(family)) == 0)
            return true;
    return false;
}

struct DestroyPattern {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, DestroyPattern>;

// fontconfig's best face for the family in the style asked, as it is to be drawn: a family without
// that style comes back emboldened or slanted, one not installed as some other family. Null only
// when no font is installed at all.
Pattern match(FcConfig* config, const std::string& family, int weight, int slant)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fcString(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, slant);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    return Pattern(FcFontMatch(config, pattern.get(), &result));
}

// fontconfig makes bold and slanted faces up, but not light ones: a family without a light face
// gives way to the next one that has it ("Helvetica-Light": no light Liberation Sans, so DejaVu
// Sans ExtraLight), and is kept only when none has.
bool hasWeight(FcPattern* font, int weight)
{
    return weight >= FC_WEIGHT_BOOK || numberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_BOOK;
}

Pattern resolve(FcConfig* config, const FaceRequest& request)
{
    Pattern installed; // the first family found, should none have the weight
    for (std::string_view name : request.families) {
        const std::string family(name);
        Pattern font = match(config, family, request.weight, request.slant);
        if (!font || !isFamily(font.get(), family))
            continue;
        if (hasWeight(font.get(), request.weight))
            return font;
        if (!installed)
            installed = std::move(font);
    }
    // None of them is installed: whatever fontconfig draws sans-serif text in.
    return installed ? std::move(installed) : match(config, "sans-serif", request.weight, request.slant);
}

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
};

// Advances in whole device pixels would differ between the measure (in points) and the picture
// (two pixels a point): unhinted, they scale with the size and the two agree.
const cairo_font_options_t* unhintedAdvances()
{
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
        return made;
    }();
    return options;
}

} // namespace

TextFace resolveFace(std::string_view postScriptName, FcConfig* config)
{
    const FaceRequest request = faceRequest(postScriptName);
    TextFace made;
    Pattern font = resolve(config, request);
    if (!font) {
        made.weight = request.weight, made.slant = request.slant;
        made.face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        return made;
    }
    made.family = stringOf(font.get(), FC_FAMILY);
    made.file = stringOf(font.get(), FC_FILE);
    made.weight = numberOf(font.get(), FC_WEIGHT, request.weight);
    made.slant = numberOf(font.get(), FC_SLANT, request.slant);
    // The matched pattern carries the file and fontconfig's rendering choices (emboldening, the
    // slant matrix, hinting); the face keeps its own reference to it.
    made.face = cairo_ft_font_face_create_for_pattern(font.get());
    return made;
}

const TextFace& textFace(std::string_view postScriptName)
{
    // Faces live as long as the process, as fontconfig's and cairo's own caches do: the map is
    // never destroyed, so a measure made while statics are torn down still finds it. Its nodes keep
    // their place as it grows, so the references handed out stay good.
    static std::mutex lock;
    static auto* faces = new std::unordered_map<std::string, TextFace, NameHash, std::equal_to<>>();
    std::lock_guard hold(lock);
    if (auto found = faces->find(postScriptName); found != faces->end())
        return found->second;
    return faces->emplace(std::string(postScriptName), resolveFace(postScriptName, nullptr)).first->second;
}

void selectFont(cairo_t* cr, const uikit::Font* font)
{
    cairo_set_font_face(cr, textFace(font ? std::string_view(font->name) : uikit::kSystemFontName).face);
    cairo_set_font_size(cr, font && font->pointSize > 0 ? font->pointSize : 17);
    cairo_set_font_options(cr, unhintedAdvances());
}

double centredBaseline(cairo_t* cr, double top, double height)
{
    cairo_font_extents_t line;
    cairo_font_extents(cr, &line);
    return top + (height - (line.ascent + line.descent)) / 2 + line.ascent;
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
