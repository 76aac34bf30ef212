/*
 * Paints a table cell's accessory mark centred in its box. The mark's type picks a colour and one
 * of the three-point offset tables, which stroke3 draws about the box's centre. The detail
 * disclosure button first fills a disc and then strokes a white chevron over it. None paints
 * nothing.
 */
#include "platform/uikit/TableViewCellAccessory.h"
#include "sim/render/ControlPainters.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>

namespace ombrel::sim {

namespace {

// A stroke through three points about the box's centre, with round ends and joint.
void stroke3(cairo_t* cr, double cx, double cy, const double (&p)[6], double width)
{
    cairo_move_to(cr, cx + p[0], cy + p[1]);
    cairo_line_to(cr, cx + p[2], cy + p[3]);
    cairo_line_to(cr, cx + p[4], cy + p[5]);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void colour(cairo_t* cr, const double (&rgb)[3], double alpha) { cairo_set_source_rgba(cr, rgb[0], rgb[1], rgb[2], alpha); }

// Offsets in pixels from the box's centre, as x,y pairs for the start, the joint and the end of
// the stroke.
constexpr double kTick[6] = { -6, 0, -2, 4.5, 6.5, -5.5 };
constexpr double kChevron[6] = { -2.5, -5, 2.5, 0, -2.5, 5 };
constexpr double kSmallChevron[6] = { -1.5, -4, 2.5, 0, -1.5, 4 };

} // namespace

void paintAccessoryMark(cairo_t* cr, const uikit::AccessoryMark& mark, const quartz::Rect& bounds, double alpha)
{
    const double cx = bounds.origin.x + bounds.size.width / 2, cy = bounds.origin.y + bounds.size.height / 2;
    // Saved and restored because stroke3 and colour change the caller's source, line width, cap
    // and join.
    cairo_save(cr);
    switch (mark.type) {
    case uikit::TableViewCellAccessoryType::Checkmark:
        colour(cr, kCheckmarkBlue, alpha);
        stroke3(cr, cx, cy, kTick, 2.5);
        break;
    case uikit::TableViewCellAccessoryType::DisclosureIndicator:
        colour(cr, kDisclosureGrey, alpha);
        stroke3(cr, cx, cy, kChevron, 2.5);
        break;
    case uikit::TableViewCellAccessoryType::DetailDisclosureButton:
        colour(cr, kDetailButtonBlue, alpha);
        // The disc fills the box's shorter side, less half a pixel: a 22×29 box gives radius 10.5.
        cairo_arc(cr, cx, cy, std::min(bounds.size.width, bounds.size.height) / 2 - 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        stroke3(cr, cx, cy, kSmallChevron, 2);
        break;
    case uikit::TableViewCellAccessoryType::None:
        break;
    }
    cairo_restore(cr);
}

} // namespace ombrel::sim
