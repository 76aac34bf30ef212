#pragma once
// Paints the controls that draw themselves, each inside its bounds:
// - a switch ("UISwitch"): a rounded track, its part left of the knob's centre in the on colour
//   (the switch's onTintColor, else kSwitchOnTrack) with "ON" in white, the rest light grey with
//   "OFF" in grey, both sliding with the knob; the round white knob with a grey rim over them;
// - a text field ("UITextField"): its text in its font and colour, or its placeholder in
//   kPlaceholderGrey, from the field's `textLeft`, vertically centred, clipped to the bounds; a
//   caret (kCaretBlue) in the field's `caretRect` while it is first responder;
// - a cell's accessory mark: the check mark as a tick in kCheckmarkBlue, the disclosure indicator
//   as a grey chevron, the detail disclosure button as a white chevron on a blue disc, each
//   centred in its box.

// cairo's context, named without its header so tests can read the colours.
typedef struct _cairo cairo_t;

namespace uikit {
class AccessoryMark;
class Switch;
class TextField;
}
namespace quartz {
struct Rect;
}

namespace ombrel::sim {

inline constexpr double kSwitchOnTrack[3] = { 0.0, 0.5, 0.92 };
inline constexpr double kSwitchOffTrack[3] = { 0.93, 0.93, 0.93 };
inline constexpr double kSwitchOffText[3] = { 0.5, 0.5, 0.5 };
inline constexpr double kPlaceholderGrey[3] = { 0.7, 0.7, 0.7 };
inline constexpr double kCaretBlue[3] = { 0.26, 0.42, 0.95 };
inline constexpr double kCheckmarkBlue[3] = { 0.22, 0.33, 0.53 };
inline constexpr double kDisclosureGrey[3] = { 0.5, 0.5, 0.5 };
inline constexpr double kDetailButtonBlue[3] = { 0.16, 0.44, 0.9 };

void paintSwitch(cairo_t*, const uikit::Switch&, double alpha);
void paintTextField(cairo_t*, uikit::TextField&, const quartz::Rect& bounds, double alpha);
void paintAccessoryMark(cairo_t*, const uikit::AccessoryMark&, const quartz::Rect& bounds, double alpha);

} // namespace ombrel::sim
