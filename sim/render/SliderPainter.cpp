/*
 * Draws a slider with cairo: the whole track in the maximum colour, a second pill from the left
 * edge to the thumb's centre in the minimum colour over it, then the thumb as a rim-coloured disc
 * under a white disc one unit smaller. pillPath only adds to the current path; its callers fill or
 * stroke it.
 */
#include "sim/render/SliderPainter.h"
#include "platform/uikit/Slider.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>

namespace ombrel::sim {

void pillPath(cairo_t* cr, double x0, double x1, double cy, double h)
{
    if (x1 <= x0)
        return;
    // The radius is half the height unless the bar is shorter than that, e.g. h = 4 over x0 = 0,
    // x1 = 2 gives r = 1.
    const double r = std::min(h / 2, (x1 - x0) / 2);
    cairo_new_sub_path(cr);
    // With y pointing down, the left arc runs from the bottom through the far left to the top, the
    // right arc from the top round to the bottom, and closing joins the bottom edge.
    cairo_arc(cr, x0 + r, cy, r, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, x1 - r, cy, r, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
}

void paintSlider(cairo_t* cr, const uikit::Slider& slider, const quartz::Rect& bounds, double alpha)
{
    const quartz::Rect thumb = slider.thumbRect();
    const double cy = thumb.origin.y + thumb.size.height / 2;
    const double cx = thumb.origin.x + thumb.size.width / 2;
    const double left = bounds.origin.x, right = bounds.origin.x + bounds.size.width;
    const double h = uikit::kSliderTrackHeight;

    cairo_set_source_rgba(cr, kSliderMaximumTrack[0], kSliderMaximumTrack[1], kSliderMaximumTrack[2], alpha);
    pillPath(cr, left, right, cy, h);
    cairo_fill(cr);
    // The minimum part ends under the thumb's centre.
    cairo_set_source_rgba(cr, kSliderMinimumTrack[0], kSliderMinimumTrack[1], kSliderMinimumTrack[2], alpha);
    // At least h long, so the minimum part keeps a whole round end even when the thumb sits at the
    // far left.
    pillPath(cr, left, std::max(left + h, cx), cy, h);
    cairo_fill(cr);

    const double r = thumb.size.width / 2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, kSliderThumbRim[0], kSliderThumbRim[1], kSliderThumbRim[2], alpha);
    cairo_fill(cr);
    // One unit less than the rim disc, leaving a one-unit grey ring.
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

} // namespace ombrel::sim
