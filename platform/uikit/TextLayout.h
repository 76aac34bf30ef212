#pragma once
// How much room text takes: the width of a run in a font, and text wrapped into lines. Labels size
// themselves and text views lay out their content with it, and the renderer draws the same lines.
//
// The platform cannot measure glyphs itself: whoever draws installs the measure it draws with
// (`setTextMeasure`); until then a run is estimated at kEstimatedAdvance of the point size per
// character (UTF-8 continuation bytes take no room).

#include "platform/quartz/Geometry.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

using quartz::Float;
class Font;

inline constexpr Float kEstimatedAdvance = 0.55f;

using TextMeasure = std::function<Float(std::string_view text, const Font&)>;
void setTextMeasure(TextMeasure); // empty: the estimate again
Float textWidth(std::string_view text, const Font&);

// The text split at every line feed, each paragraph then broken into lines no wider than `width`:
// after the last space that fits, or inside a word wider than the whole line. An empty text is one
// empty line; a trailing line feed gives an empty last line.
std::vector<std::string> wrapText(std::string_view text, const Font&, Float width);

// What the delete key takes: the last character, its whole UTF-8 sequence (back to the byte that
// is no continuation byte). False, and nothing changed, for an empty text.
bool eraseLastCharacter(std::string&);

} // namespace uikit
