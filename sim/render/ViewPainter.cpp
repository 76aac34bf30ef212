/*
 * Paints a uikit view tree with cairo, depth first, each view before its subviews. paint places a
 * view by composing its presentation's bounds, transform and position onto the parent's matrix,
 * clips to its bounds when it masks or has rounded corners, and draws a translucent view that has
 * subviews into a group painted once at its opacity, so overlapping children do not show through
 * each other. content then fills the background or navigation bar, runs the view's own drawRect:,
 * and draws the one type-specific content the view has. The helpers that change the context's
 * matrix set it back to the view's matrix before returning.
 */
#include "sim/render/ViewPainter.h"

#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TableViewCellAccessory.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/GraphicsContextStack.h"
#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/View.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "sim/render/Artwork.h"
#include "sim/render/ControlPainters.h"
#include "sim/render/SliderPainter.h"
#include "sim/render/CairoContext.h"
#include "sim/render/TextFaces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace ombrel::sim {

namespace {

// The largest artwork surface made for one view, in pixels a side.
constexpr int kLargestSide = 4096;

// superview coordinates <- view coordinates: take the point relative to the centre of the bounds,
// apply the transform's plane part (row vectors: x' = x m11 + y m21 + m41), then move the centre
// to the layer's position.
bool place(const quartz::Presentation& p, const cairo_matrix_t& parent, cairo_matrix_t& out)
{
    // E.g. bounds 0,0 100x50 at position 160,240 with an identity transform: the bounds' origin
    // moves to -50,-25, then to 110,215 in the superview.
    const quartz::Transform3D& t = p.transform;
    cairo_matrix_t local;
    cairo_matrix_init_translate(&local, -(p.bounds.origin.x + p.bounds.size.width * 0.5),
        -(p.bounds.origin.y + p.bounds.size.height * 0.5));
    cairo_matrix_t transform;
    // cairo_matrix_init takes xx, yx, xy, yy, x0, y0, so m21 lands in xy and x' = m11 x + m21 y +
    // m41 + position.x as the row-vector rule above says.
    cairo_matrix_init(&transform, t.m11, t.m12, t.m21, t.m22, t.m41 + p.position.x, t.m42 + p.position.y);
    // cairo_matrix_multiply applies its first operand before its second: centring, then the
    // transform, then the parent's matrix.
    cairo_matrix_multiply(&local, &local, &transform);
    cairo_matrix_multiply(&out, &local, &parent);
    double determinant = out.xx * out.yy - out.xy * out.yx;
    // A singular or non-finite result (zero scale, NaN) answers false, and the view and its whole
    // subtree are skipped, since cairo_set_matrix needs an invertible matrix.
    return std::isfinite(determinant) && std::abs(determinant) > 1e-9;
}

bool drawn(uikit::View& view, quartz::Presentation& p)
{
    // A hidden view is skipped without reading its presentation; an opacity under 0.01 counts as
    // invisible and also hides the subviews.
    if (view.isHidden())
        return false;
    p = view.presentation();
    return p.opacity >= 0.01f;
}

const runtime::Sel& drawRectSelector()
{
    static const runtime::Sel s("drawRect:");
    return s;
}

void setColor(cairo_t* cr, const uikit::Color& c, double alpha)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

// A rectangle, its corners rounded when the layer asks for it.
void boundsPath(cairo_t* cr, const quartz::Rect& r, double radius)
{
    // The radius is clamped to half the shorter side, e.g. 100x20 with radius 30 gives 10; the
    // negated test sends zero, negative and NaN to a plain rectangle.
    radius = std::min({ radius, double(r.size.width) / 2, double(r.size.height) / 2 });
    if (!(radius > 0)) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    cairo_new_sub_path(cr);
    // The four corners are traced from the top right, clockwise on screen.
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

double maskRadius(uikit::View& view)
{
    // A corner radius takes effect only when the layer masks to its bounds.
    const quartz::Layer::Style& style = view.layer()->style();
    return style.masksToBounds ? style.cornerRadius : 0;
}

struct Box {
    // The box starts inverted, from +infinity to -infinity, so the first point added sets it.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    void add(const cairo_matrix_t& m, const quartz::Rect& r)
    {
        // All four corners are transformed, giving the axis-aligned bound even of a rotated
        // rectangle.
        for (double x : { double(r.origin.x), double(r.origin.x) + r.size.width })
            for (double y : { double(r.origin.y), double(r.origin.y) + r.size.height }) {
                double dx = x, dy = y;
                cairo_matrix_transform_point(&m, &dx, &dy);
                x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
            }
    }
};

// The same drawn and place tests as paint, so the box grows only by the views that will be
// painted.
void cover(uikit::View& view, const quartz::Presentation& p, const cairo_matrix_t& m, Box& box)
{
    box.add(m, p.bounds);
    for (const auto& sub : view.subviews()) {
        quartz::Presentation sp;
        cairo_matrix_t sm;
        if (drawn(*sub, sp) && place(sp, m, sm))
            cover(*sub, sp, sm, box);
    }
}

} // namespace

ViewPainter::ViewPainter(cairo_t* cr, Artwork& artwork)
    : m_cr(cr)
    , m_artwork(artwork)
{
}

void ViewPainter::paint(uikit::View& view, const cairo_matrix_t& toDevice)
{
    quartz::Presentation p;
    cairo_matrix_t m;
    if (!drawn(view, p) || !place(p, toDevice, m))
        return;
    const bool children = !view.subviews().empty();
    const double radius = maskRadius(view);
    const bool masks = view.layer()->style().masksToBounds;
    // A view with corners to round is clipped even with no subviews, so its own content takes the
    // rounded shape.
    const bool clip = (children && (view.clipsToBounds() || masks)) || radius > 0;
    // Only a view with subviews needs a group; a leaf gets its opacity directly as the alpha of
    // its content.
    const bool group = children && p.opacity < 1;
    // Saved only when a clip or group is set, which restore must undo; the matrix needs no saving
    // because every view sets its own.
    if (clip || group)
        cairo_save(m_cr);
    cairo_set_matrix(m_cr, &m);
    if (clip) {
        boundsPath(m_cr, p.bounds, radius);
        cairo_clip(m_cr);
    }
    if (group) {
        // The subtree's clip is set before pushing, so the group surface covers only the pixels
        // the subtree can reach.
        clipToSubtree(view, m);
        cairo_push_group(m_cr);
    }
    // Inside a group the content is drawn opaque and the opacity is applied once when the group is
    // painted.
    content(view, p.bounds, m, group ? 1.0 : p.opacity);
    for (std::size_t i = 0; i < view.subviews().size(); ++i)
        paint(*view.subviews()[i], m);
    if (group) {
        cairo_set_matrix(m_cr, &m); // the group is painted as it was pushed
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, p.opacity);
    }
    if (clip || group)
        cairo_restore(m_cr);
}

// A group is as large as the clip: keep it to the pixels the subtree can touch.
void ViewPainter::clipToSubtree(uikit::View& view, const cairo_matrix_t& m)
{
    Box box;
    cover(view, view.presentation(), m, box);
    // The box is in device pixels, so the rectangle is drawn under the identity matrix and widened
    // to whole pixels, e.g. 10.3 to 20.2 becomes 10 to 21.
    cairo_identity_matrix(m_cr);
    cairo_rectangle(m_cr, std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1) - std::floor(box.x0),
        std::ceil(box.y1) - std::floor(box.y0));
    cairo_clip(m_cr);
    cairo_set_matrix(m_cr, &m);
}

void ViewPainter::content(uikit::View& view, const quartz::Rect& bounds, const cairo_matrix_t& m, double alpha)
{
    // A navigation bar replaces the background fill; drawRect: output then goes over either.
    if (auto* bar = dynamic_cast<uikit::NavigationBar*>(&view)) {
        navigationBar(*bar, bounds, alpha);
    } else if (uikit::Color* background = view.backgroundColor(); background && background->alpha > 0) {
        setColor(m_cr, *background, alpha);
        cairo_rectangle(m_cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
        cairo_fill(m_cr);
    }
    if (runtime::respondsToSelector(&view, drawRectSelector()))
        drawRect(view, bounds, alpha);
    // Only the first matching type in this chain is drawn, so a view of two listed types gets the
    // earlier one.
    if (auto* iv = dynamic_cast<uikit::ImageView*>(&view))
        imageView(*iv, bounds, m, alpha);
    else if (auto* text = dynamic_cast<uikit::Label*>(&view))
        label(*text, bounds, alpha);
    else if (auto* slider = dynamic_cast<uikit::Slider*>(&view))
        paintSlider(m_cr, *slider, bounds, alpha);
    else if (auto* control = dynamic_cast<uikit::Switch*>(&view))
        paintSwitch(m_cr, *control, alpha);
    else if (auto* field = dynamic_cast<uikit::TextField*>(&view))
        paintTextField(m_cr, *field, bounds, alpha);
    else if (auto* mark = dynamic_cast<uikit::AccessoryMark*>(&view))
        paintAccessoryMark(m_cr, *mark, bounds, alpha);
    else if (auto* textView = dynamic_cast<uikit::TextView*>(&view))
        textLines(*textView, bounds, alpha);
}

void ViewPainter::imageView(uikit::ImageView& view, const quartz::Rect& bounds, const cairo_matrix_t& m, double alpha)
{
    uikit::Image* picture = view.image();
    if (!picture)
        return;
    // A plain image is drawn by name, and one with an empty name draws nothing.
    if (picture->parts().empty()) {
        if (!picture->name().empty())
            image(picture->name().c_str(), bounds, m, alpha);
        return;
    }
    // Miniatures three by three, row by row, inside a margin, each a little apart from the next.
    const float margin = bounds.size.width * 0.12f, cellW = (bounds.size.width - 2 * margin) / 3;
    const float marginY = bounds.size.height * 0.12f, cellH = (bounds.size.height - 2 * marginY) / 3;
    const auto& parts = picture->parts();
    for (std::size_t i = 0; i < std::min<std::size_t>(parts.size(), 9); ++i) {
        quartz::Rect cell = quartz::makeRect(bounds.origin.x + margin + cellW * float(i % 3) + cellW * 0.08f,
            bounds.origin.y + marginY + cellH * float(i / 3) + cellH * 0.08f, cellW * 0.84f, cellH * 0.84f);
        image(parts[i].c_str(), cell, m, alpha);
    }
}

void ViewPainter::image(const char* name, const quartz::Rect& into, const cairo_matrix_t& m, double alpha)
{
    // The artwork is rendered at the size it covers on screen, so it is copied, not resampled.
    // Placed without rotation or mirroring, it is also snapped to whole pixels: pixman then copies
    // it straight, where a fractional offset or scale would filter every pixel.
    const bool upright = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    double x0 = 0, y0 = 0, width = 0, height = 0;
    if (upright) {
        // Each edge is rounded on its own, so neighbouring images meet exactly; e.g. scale 2, x0
        // 0, origin 10.3 and width 20 give a left edge of 21 and a width of 61 - 21 = 40.
        x0 = std::round(m.xx * into.origin.x + m.x0), y0 = std::round(m.yy * into.origin.y + m.y0);
        width = std::round(m.xx * (into.origin.x + into.size.width) + m.x0) - x0;
        height = std::round(m.yy * (into.origin.y + into.size.height) + m.y0) - y0;
    } else {
        // Otherwise each side is scaled by the length of its transformed axis, e.g. a quarter turn
        // at scale 2 gives hypot(0, 2) = 2.
        width = into.size.width * std::hypot(m.xx, m.yx), height = into.size.height * std::hypot(m.xy, m.yy);
    }
    // Less than a pixel, negative or NaN (a frame gone astray) draws nothing; only a size that
    // rounds to 1 to kLargestSide pixels becomes a pixel count.
    if (!(width >= 0.5 && height >= 0.5))
        return;
    // Each side is clamped to kLargestSide before becoming an int; the 0.5 test above makes both
    // at least 1.
    int pw = int(std::lround(std::min<double>(width, kLargestSide))), ph = int(std::lround(std::min<double>(height, kLargestSide)));
    // Null means no surface for this name and size, and nothing is drawn.
    cairo_surface_t* surface = m_artwork.surface(name, pw, ph);
    if (!surface)
        return;
    if (upright) {
        // Upright artwork is placed at the rounded device pixel under the identity matrix, so its
        // pixels land one to one.
        cairo_identity_matrix(m_cr);
        cairo_translate(m_cr, x0, y0);
    } else {
        cairo_translate(m_cr, into.origin.x, into.origin.y);
        // Otherwise drawn in view coordinates, scaled so the pw pixels span the rectangle's width.
        cairo_scale(m_cr, into.size.width / pw, into.size.height / ph);
    }
    cairo_set_source_surface(m_cr, surface, 0, 0);
    cairo_rectangle(m_cr, 0, 0, pw, ph);
    // cairo_fill takes no alpha, so a translucent image is clipped to the rectangle and painted
    // with alpha instead.
    if (alpha >= 1) {
        cairo_fill(m_cr);
    } else {
        cairo_save(m_cr);
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
        cairo_restore(m_cr);
    }
    // Puts back the view's matrix that the placement above replaced.
    cairo_set_matrix(m_cr, &m);
}

void ViewPainter::label(uikit::Label& view, const quartz::Rect& bounds, double alpha)
{
    std::string text = view.text();
    if (text.empty())
        return;
    uikit::Font* font = view.font();
    uikit::Color* colour = view.textColor();
    selectFont(m_cr, font);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, text.c_str(), &extents);
    double x = bounds.origin.x;
    // A value of 1 centres the text, 2 aligns it right, any other leaves it at the left edge.
    switch (view.textAlignment()) {
    case 1: x += (bounds.size.width - extents.x_advance) / 2; break;
    case 2: x += bounds.size.width - extents.x_advance; break;
    default: break;
    }
    double baseline = centredBaseline(m_cr, bounds.origin.y, bounds.size.height);
    // Text never spills out of its label.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(m_cr);
    // The shadow goes first, at its offset, so the text is drawn over it with the same alpha
    // factor.
    if (uikit::Color* shadow = view.shadowColor(); shadow && shadow->alpha > 0) {
        setColor(m_cr, *shadow, alpha);
        cairo_move_to(m_cr, x + view.m_shadowOffset.width, baseline + view.m_shadowOffset.height);
        cairo_show_text(m_cr, text.c_str());
    }
    if (colour)
        setColor(m_cr, *colour, alpha);
    else
        cairo_set_source_rgba(m_cr, 0, 0, 0, alpha);
    cairo_move_to(m_cr, x, baseline);
    cairo_show_text(m_cr, text.c_str());
    cairo_restore(m_cr);
}

// What the view draws itself, under its text and subviews, clipped to its bounds.
void ViewPainter::drawRect(uikit::View& view, const quartz::Rect& bounds, double alpha)
{
    cairo_save(m_cr);
    cairo_rectangle(m_cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(m_cr);
    // The CairoContext is current only inside the scope, i.e. for the length of the drawRect:
    // message.
    CairoContext context(m_cr, alpha);
    {
        uikit::GraphicsContextScope current(&context);
        runtime::send<void>(&view, drawRectSelector(), bounds);
    }
    // cairo_restore does not reset the path, so any path drawRect: left unfilled is dropped here
    // rather than joining later drawing.
    cairo_new_path(m_cr);
    cairo_restore(m_cr);
}

// The text view's lines as it laid them out, those inside the bounds (the content scrolled by the
// bounds origin), each on a baseline centred in its line's box.
void ViewPainter::textLines(uikit::TextView& view, const quartz::Rect& bounds, double alpha)
{
    const std::vector<std::string>& lines = view.lines();
    uikit::Font* font = view.font();
    const double leading = font ? font->leading() : 0;
    // Nothing is drawn with no lines, no font, or a leading that is not positive.
    if (lines.empty() || !(leading > 0))
        return;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(m_cr);
    selectFont(m_cr, font);
    cairo_font_extents_t extents;
    cairo_font_extents(m_cr, &extents);
    if (uikit::Color* colour = view.textColor())
        setColor(m_cr, *colour, alpha);
    else
        cairo_set_source_rgba(m_cr, 0, 0, 0, alpha);
    const double first = std::floor((bounds.origin.y - uikit::kTextInset) / leading);
    const std::size_t from = first > 0 ? std::size_t(first) : 0;
    for (std::size_t k = from; k < lines.size(); ++k) {
        const double top = view.lineTop(k);
        // Stops at the first line whose top is below the bounds' bottom edge.
        if (top > bounds.origin.y + bounds.size.height)
            break;
        if (lines[k].empty())
            continue;
        const double baseline = top + (leading - (extents.ascent + extents.descent)) / 2 + extents.ascent;
        cairo_move_to(m_cr, uikit::kTextInset, baseline);
        cairo_show_text(m_cr, lines[k].c_str());
    }
    cairo_restore(m_cr);
}

// The bar in its tint: lighter at the top, darker at the bottom, with a dark line under it.
void ViewPainter::navigationBar(uikit::NavigationBar& bar, const quartz::Rect& bounds, double alpha)
{
    uikit::Color* tint = bar.tintColor();
    // A bar without a tint uses the fixed blue-grey given here.
    const double r = tint ? tint->red : 0.43, g = tint ? tint->green : 0.52, b = tint ? tint->blue : 0.63;
    auto lift = [](double c) { return c + (1 - c) * 0.35; };
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, bounds.origin.y, 0, bounds.origin.y + bounds.size.height);
    cairo_pattern_add_color_stop_rgba(gradient, 0, lift(r), lift(g), lift(b), alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, r * 0.9, g * 0.9, b * 0.9, alpha);
    cairo_rectangle(m_cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_set_source(m_cr, gradient);
    cairo_fill(m_cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(m_cr, r * 0.6, g * 0.6, b * 0.6, alpha);
    // The dark line is the bar's last unit, inside its bounds.
    cairo_rectangle(m_cr, bounds.origin.x, bounds.origin.y + bounds.size.height - 1, bounds.size.width, 1);
    cairo_fill(m_cr);
}

} // namespace ombrel::sim
