#include "platform/uikit/Font.h"
#include "platform/uikit/Switch.h"
#include "sim/render/ControlPainters.h"
#include "sim/render/SliderPainter.h"
#include "sim/render/TextFaces.h"
#include <cairo.h>
#include <cmath>

namespace ombrel::sim {

namespace {

// A word centred on x, on the track's middle line.
void word(cairo_t* cr, const char* text, double x, const quartz::Rect& track)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, x - extents.x_advance / 2, centredBaseline(cr, track.origin.y, track.size.height));
    cairo_show_text(cr, text);
}

} // namespace

// The track's two colours meet under the knob's centre, and the words ride with the knob:
//   "ON" centred a travel's half left of the knob, "OFF" a travel's half right of it; on the
//   resting sides that puts each in the middle of the track left beside the knob.
void paintSwitch(cairo_t* cr, const uikit::Switch& control, double alpha)
{
    const quartz::Rect b = control.bounds(), knob = control.knobRect();
    const double x0 = b.origin.x, x1 = x0 + b.size.width, h = b.size.height, cy = b.origin.y + h / 2;
    const double travel = b.size.width - h, cx = knob.origin.x + knob.size.width / 2;
    const uikit::Color* tint = control.onTintColor();

    cairo_save(cr);
    pillPath(cr, x0, x1, cy, h);
    cairo_clip(cr);
    if (tint)
        cairo_set_source_rgba(cr, tint->red, tint->green, tint->blue, tint->alpha * alpha);
    else
        cairo_set_source_rgba(cr, kSwitchOnTrack[0], kSwitchOnTrack[1], kSwitchOnTrack[2], alpha);
    cairo_rectangle(cr, x0, b.origin.y, cx - x0, h);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, kSwitchOffTrack[0], kSwitchOffTrack[1], kSwitchOffTrack[2], alpha);
    cairo_rectangle(cr, cx, b.origin.y, x1 - cx, h);
    cairo_fill(cr);
    // Never destroyed: nothing is released at exit into a runtime already gone.
    static auto* font = new runtime::Ref<uikit::Font>(uikit::Font::boldSystemFont(16));
    selectFont(cr, font->get());
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    word(cr, "ON", knob.origin.x - travel / 2, b);
    cairo_set_source_rgba(cr, kSwitchOffText[0], kSwitchOffText[1], kSwitchOffText[2], alpha);
    word(cr, "OFF", knob.origin.x + knob.size.width + travel / 2, b);
    cairo_restore(cr);

    pillPath(cr, x0 + 0.5, x1 - 0.5, cy, h - 1);
    cairo_set_source_rgba(cr, kSliderThumbRim[0], kSliderThumbRim[1], kSliderThumbRim[2], alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    const double r = knob.size.height / 2, ky = knob.origin.y + r;
    cairo_arc(cr, cx, ky, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx, ky, r - 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

} // namespace ombrel::sim
