#pragma once
// "UITextView": editable text of many lines in a scroll view. Registered (exact C++ types):
//   "text"/"setText:" std::string   "font"/"setFont:" Object* (a "UIFont")
//   "textColor"/"setTextColor:" Object* (a "UIColor")   "hasText" bool()
//   "insertText:" void(std::string)   what a key types, added at the end (there is no caret
//                                     anywhere else); a line feed starts a new line
//   "deleteBackward" void()           takes the last character away
//   "canBecomeFirstResponder" YES: made first responder, it brings up the keyboard (Keyboard.h).
// A new text view: the system font at 12 points, black text, a white background.
//
// Layout. The text is wrapped (TextLayout.h) into the width less kTextInset on either side; line k
// stands from y = kTextInset + k x leading to one leading further, in the content's coordinates
// (the bounds origin is the content offset, so the lines scroll). The content size is the width by
// the lines' height plus kTextInset above and below. Typing keeps the end in view: the offset then
// brings the content's bottom to the view's bottom when the content is the taller.
//
// A subclass may draw under the text with "drawRect:" (void(Rect), the bounds), called by whoever
// draws the screen with the current graphics context in the view's own coordinates.

#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/ScrollView.h"
#include <string>
#include <vector>

namespace uikit {

inline constexpr Float kTextInset = 8;

class TextView : public ScrollView {
public:
    static runtime::Ref<TextView> make(Rect frame); // "UITextView" + "initWithFrame:"

    std::string text() const;
    void setText(const std::string&);
    Font* font() const;
    void setFont(Font*);
    Color* textColor() const;
    void setTextColor(Color*);
    void insertText(const std::string&);
    void deleteBackward();

    // The text as laid out for the current width and font (computed when asked after a change).
    const std::vector<std::string>& lines();
    // Where line k's box begins, in content coordinates.
    Float lineTop(std::size_t k) const;

    // Behind the registered implementations.
    std::string m_text;
    runtime::Ref<Font> m_font;
    runtime::Ref<Color> m_textColor;
    bool m_keepEndInView = false;

private:
    std::vector<std::string> m_lines;
    std::string m_laidOutText;
    Float m_laidOutWidth = -1;
    std::string m_laidOutFont;
    Float m_laidOutSize = 0;
};

runtime::Class* textViewClass(); // "UITextView"

} // namespace uikit
