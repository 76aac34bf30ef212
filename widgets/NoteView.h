#pragma once
// "NoteView" (NoteView.cpp): the quick note's text view, a "UITextView" with a clear background,
// the handwriting font, and ruled lines drawn under the text by its "drawRect:". Registered by the
// library at load (`registerNoteViewClass`, Widgets.h).
//
// The ruling: stroke white 0.816, width 1; L = the font's leading, N = (content height + bounds
// height) / L truncated (nothing for a negative or not-a-number quotient); line i at
// y = i L + 0.5 + 6 from the bounds' x to the bounds' width, in content coordinates, so it scrolls
// with the text; one path, closed and stroked once.

#include <cstddef>

namespace ombrel::widgets {

inline constexpr const char* kNoteViewClassName = "NoteView";
// The platform's handwriting face; the renderer draws any face it lacks in a face of its own.
inline constexpr const char* kNoteFontName = "Noteworthy-Bold";
inline constexpr float kNoteFontSize = 17;
inline constexpr float kRuleWhite = 0.816f;
inline constexpr std::size_t kMaxRuledLines = 1000000;

std::size_t ruledLineCount(float leading, float contentHeight, float boundsHeight);
float ruledLineY(float leading, std::size_t i);

} // namespace ombrel::widgets
