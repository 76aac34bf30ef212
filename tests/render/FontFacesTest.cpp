// Font names to installed faces: each name the date header offers, and the system's own, drawn in
// an installed face of its kind (serif, sans, monospace, handwriting) at the weight and slant the
// name asks for; unknown names in the system font. Then through labels: the kinds draw different
// pixels, and a label sized to fit its text holds what is drawn, in every kind.
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Window.h"
#include "sim/render/Renderer.h"
#include "sim/render/TextFaces.h"
#include "tests/render/ArtworkFolder.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <set>

using namespace rendertest;
using ombrel::sim::Picture;
using ombrel::sim::Renderer;
using ombrel::sim::TextFace;
using ombrel::sim::textFace;
using quartz::makeRect;
using runtime::Ref;

namespace {

// The handwriting faces installed for the phone's hand-drawn ones; fontconfig files them as sans.
const std::set<std::string> kHandwritingFamilies { "Comic Neue", "Humor Sans" };

// The kind of face as fontconfig's own configuration files the family: the first generic family
// its substitutions add ("DejaVu Serif" is followed by "serif" somewhere down its list).
std::string kindOf(const TextFace& face)
{
    if (kHandwritingFamilies.count(face.family))
        return "hand";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    std::string kind = "none";
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string family = reinterpret_cast<const char*>(value);
        if (family == "serif" || family == "sans-serif" || family == "monospace") {
            kind = family == "sans-serif" ? "sans" : family == "monospace" ? "mono" : "serif";
            break;
        }
    }
    FcPatternDestroy(pattern);
    return kind;
}

enum class Weight { Light, Regular, Bold };
Weight weightOf(const TextFace& face)
{
    return face.weight < FC_WEIGHT_BOOK ? Weight::Light : face.weight < FC_WEIGHT_DEMIBOLD ? Weight::Regular : Weight::Bold;
}

struct NameCase {
    const char* name;
    const char* kind;
    Weight weight;
    bool slanted;
};

TEST(FontFaces, EachNameIsDrawnInAnInstalledFaceOfItsKindWeightAndSlant)
{
    const NameCase cases[] = {
        // The system's own.
        { uikit::kSystemFontName, "sans", Weight::Regular, false },
        { uikit::kBoldSystemFontName, "sans", Weight::Bold, false },
        { "LockClock-Light", "sans", Weight::Light, false },
        // The date header's choices.
        { "AvenirNext-Medium", "sans", Weight::Regular, false },
        { "CourierNewPSMT", "mono", Weight::Regular, false },
        { "AmericanTypewriter", "serif", Weight::Regular, false },
        { "AmericanTypewriter-Bold", "serif", Weight::Bold, false },
        { "MarkerFelt-Thin", "hand", Weight::Light, false },
        { "TrebuchetMS", "sans", Weight::Regular, false },
        { "Chalkduster", "hand", Weight::Regular, false },
        { "DevanagariSangamMN", "sans", Weight::Regular, false },
        { "EuphemiaUCAS", "sans", Weight::Regular, false },
        { "EuphemiaUCAS-Bold", "sans", Weight::Bold, false },
        { "STHeitiTC-Light", "sans", Weight::Light, false },
        { "HelveticaNeue", "sans", Weight::Regular, false },
        { "Noteworthy-Light", "hand", Weight::Light, false },
        // Styles the table does not list, read from the name.
        { "Helvetica-Oblique", "sans", Weight::Regular, true },
        { "HelveticaNeue-Light", "sans", Weight::Light, false },
        { "CourierNewPS-BoldItalicMT", "mono", Weight::Bold, true },
        { "AmericanTypewriter-BoldItalic", "serif", Weight::Bold, true },
        { "Chalkduster-Bold", "hand", Weight::Bold, false }, // one face: fontconfig emboldens it
        { "NoSuchFace-BoldItalic", "sans", Weight::Bold, true },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFace& face = textFace(c.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(face.file)) << face.file;
        EXPECT_EQ(kindOf(face), c.kind) << face.family;
        EXPECT_EQ(weightOf(face), c.weight) << face.weight;
        EXPECT_EQ(face.slant != FC_SLANT_ROMAN, c.slanted) << face.slant;
        EXPECT_NE(face.face, nullptr);
        EXPECT_EQ(&textFace(c.name), &face); // looked up once, then kept
    }
}

TEST(FontFaces, UnknownNamesFallBackToTheSystemFontInTheirStyle)
{
    const std::pair<const char*, const char*> cases[] = {
        { "NoSuchFace", uikit::kSystemFontName },
        { "", uikit::kSystemFontName },
        { "NoSuchFace-Bold", uikit::kBoldSystemFontName },
        { "NoSuchFacePSMT", uikit::kSystemFontName },
    };
    for (auto [name, system] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textFace(name).file, textFace(system).file);
        EXPECT_EQ(textFace(name).weight, textFace(system).weight);
    }
}

// A fontconfig configuration holding only the fonts of some folders, without the system's rules.
struct OnlyFonts {
    FcConfig* config = FcConfigCreate();
    explicit OnlyFonts(std::initializer_list<const char*> folders)
    {
        for (const char* folder : folders)
            FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder));
    }
    ~OnlyFonts() { FcConfigDestroy(config); }
};

// With only DejaVu installed, each name still gets a face of its kind where DejaVu has one, and the
// system font's otherwise, in the weight asked; with no font at all, cairo's own face rather than
// a failure.
TEST(FontFaces, MissingFamiliesFallBackToThoseInstalled)
{
    OnlyFonts dejaVu { "/usr/share/fonts/truetype/dejavu" };
    const std::pair<const char*, const char*> cases[] = {
        { "CourierNewPSMT", "DejaVu Sans Mono" },
        { "AmericanTypewriter-Bold", "DejaVu Serif" },
        { uikit::kSystemFontName, "DejaVu Sans" },
        { "Noteworthy-Light", "DejaVu Sans" },
        { "Chalkduster", "DejaVu Sans" },
        { "NoSuchFace", "DejaVu Sans" },
    };
    for (auto [name, family] : cases) {
        SCOPED_TRACE(name);
        TextFace face = ombrel::sim::resolveFace(name, dejaVu.config);
        EXPECT_EQ(face.family, family);
        EXPECT_EQ(weightOf(face), weightOf(textFace(name)));
        cairo_font_face_destroy(face.face);
    }
    OnlyFonts none {};
    TextFace nothing = ombrel::sim::resolveFace("Helvetica-Bold", none.config);
    EXPECT_EQ(nothing.file, "");
    ASSERT_NE(nothing.face, nullptr);
    EXPECT_EQ(cairo_font_face_status(nothing.face), CAIRO_STATUS_SUCCESS);
    cairo_font_face_destroy(nothing.face);
}

constexpr float kWidth = 320, kHeight = 40;
constexpr const char* kDate = "Monday, December 14";

struct Labels : ::testing::Test {
    ArtworkFolder artwork;
    Renderer renderer { artwork.path() }; // installs its measure: made before any label is sized
    Ref<uikit::Window> window = uikit::Window::make(makeRect(0, 0, kWidth, kHeight));
    void SetUp() override { window->makeKeyAndVisible(); }

    Ref<uikit::Label> label(const char* font, quartz::Rect frame)
    {
        auto l = uikit::Label::make(frame);
        l->setText(kDate);
        l->setFont(uikit::Font::make(font, 17).get());
        l->setTextColor(uikit::Color::whiteColor());
        window->addSubview(l.get());
        return l;
    }
    Picture render() { return renderer.render({ window.get() }, { kWidth, kHeight }); }
};

// Lit pixels' columns, in points, of the picture's ink: [left, right).
struct Columns {
    float left = kWidth, right = 0;
    int lit = 0;
};
Columns columns(const Picture& p)
{
    Columns out;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) != kBlack) {
                out.left = std::min(out.left, x / 2.0f), out.right = std::max(out.right, (x + 1) / 2.0f);
                ++out.lit;
            }
    return out;
}

int differing(const Picture& a, const Picture& b)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += a.at(x, y) != b.at(x, y);
    return count;
}

TEST_F(Labels, SerifSansAndHandwritingDrawTheSameTextDifferently)
{
    const quartz::Rect frame = makeRect(10, 5, 300, 30);
    auto l = label(uikit::kSystemFontName, frame);
    Picture sans = render();
    l->setFont(uikit::Font::make("AmericanTypewriter", 17).get());
    Picture serif = render();
    l->setFont(uikit::Font::make("Noteworthy-Light", 17).get());
    Picture hand = render();
    for (const Picture* p : { &sans, &serif, &hand }) {
        Columns ink = columns(*p);
        EXPECT_GT(ink.lit, 500);
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 310);
    }
    // Far more than a shifted edge: each face's strokes fall elsewhere.
    const int least = columns(sans).lit / 3;
    EXPECT_GT(differing(sans, serif), least);
    EXPECT_GT(differing(sans, hand), least);
    EXPECT_GT(differing(serif, hand), least);
}

// A label sized to its text (with the measure) next to the same text drawn with room to spare:
// the ink ends inside the fitted width and reaches its last points, whatever the face.
TEST_F(Labels, ALabelSizedToFitHoldsItsTextInEveryFace)
{
    const char* fonts[] = { uikit::kSystemFontName, uikit::kBoldSystemFontName, "LockClock-Light", "AmericanTypewriter",
        "AmericanTypewriter-Bold", "CourierNewPSMT", "MarkerFelt-Thin", "Chalkduster", "Noteworthy-Light", "EuphemiaUCAS-Bold",
        "AvenirNext-Medium" };
    for (const char* font : fonts) {
        SCOPED_TRACE(font);
        auto fitted = label(font, makeRect(10, 5, 0, 0));
        fitted->sizeToFit();
        fitted->setHidden(true);
        const quartz::Rect fit = fitted->frame();
        auto roomy = label(font, makeRect(10, 5, 300, fit.size.height));
        Columns ink = columns(render());
        EXPECT_GE(ink.left, fit.origin.x);
        EXPECT_LE(ink.right, fit.origin.x + fit.size.width);
        EXPECT_GT(ink.right, fit.origin.x + fit.size.width - 3);
        fitted->removeFromSuperview();
        roomy->removeFromSuperview();
    }
}

} // namespace
