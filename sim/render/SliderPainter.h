#pragma once
// Paints a slider ("UISlider") inside its bounds: the track as a rounded bar across the middle,
// its minimum part (left of the thumb's centre) filled blue, the rest light grey, and the round
// white thumb with a grey rim over it.

// cairo's context, named without its header so tests can read the colours.
typedef struct _cairo cairo_t;

namespace uikit {
class Slider;
}
namespace quartz {
struct Rect;
}

namespace ombrel::sim {

inline constexpr double kSliderMinimumTrack[3] = { 0.18, 0.49, 0.96 };
inline constexpr double kSliderMaximumTrack[3] = { 0.78, 0.78, 0.8 };
inline constexpr double kSliderThumbRim[3] = { 0.55, 0.55, 0.58 };

// A horizontal bar from x0 to x1 with round ends, h high, centred on cy, added to the path (nothing
// when x1 <= x0): the slider's track, the switch's outline.
void pillPath(cairo_t*, double x0, double x1, double cy, double h);

void paintSlider(cairo_t*, const uikit::Slider&, const quartz::Rect& bounds, double alpha);

} // namespace ombrel::sim
