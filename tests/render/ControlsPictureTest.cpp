// The switch, the text field and a cell's accessory marks drawn on a white 320 x 100 window, 2
// pixels per point: what each state paints inside the control's own frame, and that a change of
// state changes nothing outside it.
#include "platform/runtime/AutoreleasePool.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TableViewCell.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/Window.h"
#include "sim/render/ControlPainters.h"
#include "sim/render/Renderer.h"
#include "tests/render/ArtworkFolder.h"
#include "tests/render/PixelDifference.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace rendertest;
using ombrel::sim::Picture;
using quartz::makeRect;
using runtime::Ref;

namespace {

// Converts an RGB triple in 0..1 to an opaque ARGB pixel by rounding each channel from c * 255.
// For example, {0, 0.5, 1} gives 0, lround(127.5) = 128 and 255, which makes 0xff0080ff.
std::uint32_t opaque(const double (&rgb)[3])
{
    auto byte = [](double c) { return std::uint32_t(std::lround(c * 255)); };
    return 0xff000000u | byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
}

// Checks all four bytes, alpha included, and each must lie within the tolerance. With the default
// of 3, 0xff808080 and 0xff838080 are near, but 0xff848080 is not.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// Pixels inside a rectangle of points near a colour.
int count(const Picture& p, quartz::Rect r, std::uint32_t colour, int tolerance = 3)
{
    // Counts pixels as 2 per point, truncating both ends into a half-open range. A rectangle (10,
    // 5, 3, 2) covers pixel columns 20 to 25 and rows 10 to 13, which is 24 pixels, and an empty
    // rectangle counts 0.
    int n = 0;
    for (int y = int(r.origin.y * 2); y < int((r.origin.y + r.size.height) * 2); ++y)
        for (int x = int(r.origin.x * 2); x < int((r.origin.x + r.size.width) * 2); ++x)
            n += near(p.at(x, y), colour, tolerance);
    return n;
}

// The pixel at a point (x, y points) inside a view's frame on screen.
std::uint32_t at(const Picture& p, uikit::View& view, float x, float y)
{
    // Adds the offset to the frame's origin in points before doubling, so truncation picks the
    // pixel that holds the point: 13.5 points in becomes 27 pixels.
    const quartz::Rect frame = onScreen(view);
    return p.at(int((frame.origin.x + x) * 2), int((frame.origin.y + y) * 2));
}

// Each test gets a fresh 320 x 100 window, the size that render asks for, so picture pixels map
// straight onto window points.
struct Controls : ::testing::Test {
    ArtworkFolder artwork;
    // Members are built in the order they are declared, so the artwork folder exists before the
    // renderer is given its path.
    ombrel::sim::Renderer renderer { artwork.path() };
    Ref<uikit::Window> window = uikit::Window::make(makeRect(0, 0, 320, 100));
    void SetUp() override
    {
        // The white ground makes every unpainted pixel kWhite, which the knob probes and the
        // outside-the-frame checks compare against.
        window->setBackgroundColor(uikit::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window->setHidden(true);
        uikit::Application::shared().layoutIfNeeded();
    }
    // Only this window is drawn, and count and at assume the picture has 2 pixels per point.
    Picture render() { return renderer.render({ window.get() }, { 320, 100 }); }
};

TEST_F(Controls, TheSwitchShowsItsSideInsideItsFrame)
{
    // Drains objects autoreleased during the test when the test's scope ends.
    runtime::AutoreleasePool pool;
    Ref<uikit::Switch> control = uikit::Switch::make({ 100, 30 });
    window->addSubview(control.get());
    // The off picture is taken before setOn, so the off and on pictures differ only in the
    // switch's state.
    const Picture off = render();
    control->setOn(true);
    const Picture on = render();

    // Probes above the words: 40 points in the track is left of the knob when on, right when off;
    // 6 points in is the knob when off.
    EXPECT_TRUE(near(at(on, *control, 40, 3), opaque(ombrel::sim::kSwitchOnTrack))) << std::hex << at(on, *control, 40, 3);
    EXPECT_TRUE(near(at(off, *control, 40, 3), opaque(ombrel::sim::kSwitchOffTrack))) << std::hex << at(off, *control, 40, 3);
    // The knob probe sits 8 points in from the left; the on probe mirrors it at 79 - 8 from the
    // frame's left edge.
    EXPECT_EQ(at(off, *control, 8, 13.5f), kWhite) << "the knob on the left";
    EXPECT_EQ(at(on, *control, 79 - 8, 13.5f), kWhite) << "the knob on the right";
    const quartz::Rect frame = onScreen(*control);
    // The tolerance is wide because glyph edges blend white into the track; a single pixel near
    // white is enough.
    EXPECT_GT(count(on, makeRect(frame.origin.x + 8, frame.origin.y + 8, 36, 11), kWhite, 40), 0) << "\"ON\" in white on the blue";
    EXPECT_GT(count(off, makeRect(frame.origin.x + 35, frame.origin.y + 8, 36, 11), opaque(ombrel::sim::kSwitchOffText), 60), 0)
        << "\"OFF\" in grey right of the knob";
    // More than half the frame must change between states, while nothing outside the frame changes
    // at all.
    const Difference d = compare(off, on, frame);
    EXPECT_GT(d.inside, d.area / 2);
    EXPECT_EQ(d.outside, 0);

    // This is checked after the comparison, so the tint does not affect the off and on pictures.
    // The probe must match kGreen exactly, with no tolerance.
    control->setOnTintColor(uikit::Color::make(0, 1, 0, 1).get());
    EXPECT_EQ(at(render(), *control, 40, 3), kGreen) << "the on tint replaces the blue";
}

TEST_F(Controls, TheFieldDrawsItsTextOrPlaceholderAndACaretWhileEditing)
{
    runtime::AutoreleasePool pool;
    Ref<uikit::TextField> field = uikit::TextField::make(makeRect(20, 30, 200, 30));
    field->setFont(uikit::Font::systemFont(17).get());
    field->setPlaceholder("Required");
    window->addSubview(field.get());
    // The frame is read once; setting text does not move the field, so the same frame serves every
    // picture.
    const quartz::Rect frame = onScreen(*field);
    const Picture placeholder = render();
    field->setText("Wi-Fi");
    const Picture text = render();

    EXPECT_GT(count(placeholder, frame, opaque(ombrel::sim::kPlaceholderGrey), 8), 20) << "the placeholder in grey";
    // A tolerance of 40 around black still finds nothing, which shows the placeholder grey is kept
    // apart from text ink.
    EXPECT_EQ(count(placeholder, frame, kBlack, 40), 0) << "nothing black without text";
    EXPECT_GT(count(text, frame, kBlack, 40), 20) << "the text in black";
    // The region is the field's frame: text must replace something inside it and change nothing
    // outside.
    const Difference d = compare(placeholder, text, frame);
    EXPECT_GT(d.inside, 0);
    EXPECT_EQ(d.outside, 0);

    // This is an assert, not an expect, so the caret checks do not run on a field that never
    // started editing.
    ASSERT_TRUE(uikit::becomeFirstResponder(field.get()));
    const Picture editing = render();
    quartz::Rect caret = field->caretRect();
    // caretRect is in the field's own coordinates. Only the origin is converted to the window
    // (nullptr), since the size does not change.
    caret.origin = field->convertPointTo(caret.origin, nullptr);
    // Needs 80% of the caret's pixels, at 4 pixels per square point. A 2 x 20 point caret has 160
    // pixels, so more than 128 must be caret blue.
    EXPECT_GT(count(editing, caret, opaque(ombrel::sim::kCaretBlue), 3), int(caret.size.width * caret.size.height * 4 * 0.8))
        << "a caret at the text's end";
    const Difference withCaret = compare(text, editing, caret);
    // Every pixel under the caret differs from the text picture, so no glyph ink shares the
    // caret's rectangle.
    EXPECT_EQ(withCaret.inside, withCaret.area) << "the caret stands clear of the text";
    EXPECT_EQ(withCaret.outside, 0);
    // Editing ends before the field is released with the pool.
    uikit::resignFirstResponder(field.get());
}

struct MarkCase {
    const char* what;
    uikit::TableViewCellAccessoryType type;
    // A reference to the shared colour arrays, which outlive the loop that reads them.
    const double (&colour)[3];
};

TEST_F(Controls, AccessoryMarksAreDrawnInTheirBoxes)
{
    runtime::AutoreleasePool pool;
    Ref<uikit::TableViewCell> cell = uikit::TableViewCell::make(uikit::TableViewCellStyle::Default, "row");
    cell->setFrame(makeRect(0, 20, 320, 44));
    cell->setSelectionStyle(uikit::TableViewCellSelectionStyle::None);
    // A title this long reaches the row's right edge, so adding an accessory visibly cuts its end
    // short.
    cell->textLabel()->setText("A title long enough to run to the right edge of the row, and on");
    window->addSubview(cell.get());
    // Layout runs before the baseline picture so the label's frame is final; none is the picture
    // with no accessory.
    cell->layoutIfNeeded();
    const Picture none = render();
    const MarkCase cases[] = {
        { "check mark", uikit::TableViewCellAccessoryType::Checkmark, ombrel::sim::kCheckmarkBlue },
        { "disclosure indicator", uikit::TableViewCellAccessoryType::DisclosureIndicator, ombrel::sim::kDisclosureGrey },
        { "detail disclosure button", uikit::TableViewCellAccessoryType::DetailDisclosureButton, ombrel::sim::kDetailButtonBlue },
    };
    // Each case is compared with the picture that has no accessory, not with the previous case, so
    // the cases do not depend on their order.
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        cell->setAccessoryType(c.type);
        // Layout runs again after each change so that the title shrinks and the mark is placed
        // before rendering.
        cell->layoutIfNeeded();
        const Picture marked = render();
        const quartz::Rect box = onScreen(*cell->accessoryMark());
        EXPECT_GT(count(marked, box, opaque(c.colour), 3), 10) << "the mark's colour inside its box";
        // The title now stops short of the box; the box holds the mark and nothing of the title.
        const Difference d = compare(none, marked, makeRect(box.origin.x - 20, box.origin.y, 20 + box.size.width, box.size.height));
        EXPECT_GT(d.inside, 0);
        EXPECT_EQ(d.outside, 0) << "nothing changes outside the box and the title's end";
        // Nothing near black, within 60, remains inside the box.
        EXPECT_EQ(count(marked, box, kBlack, 60), 0) << "no title under the mark";
    }
}

} // namespace
