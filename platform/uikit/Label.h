#pragma once
// "UILabel": one run of text in a font and a colour. Registered methods: "text"/"setText:"
// (std::string), "font"/"setFont:" (Object*, a "UIFont"), "textColor"/"setTextColor:" (Object*),
// "textAlignment"/"setTextAlignment:" (std::int32_t: 0 left, 1 centre, 2 right),
// "shadowColor"/"setShadowColor:" (Object*: the text drawn again in it under the text, moved by
// "shadowOffset"/"setShadowOffset:", Size, (0, -1) as on the phone), "sizeToFit" (void(): the
// label's size becomes its text's width (TextLayout.h) by the font's leading; the origin stays).
// A new label has the system font at 17 points, black text, left aligned, no shadow.

#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/View.h"
#include <string>

namespace uikit {

class Label : public View {
public:
    static runtime::Ref<Label> make(Rect frame); // "UILabel" + "initWithFrame:"

    std::string text() const;
    void setText(const std::string&);
    Font* font() const;
    void setFont(Font*);
    Color* textColor() const;
    void setTextColor(Color*);
    std::int32_t textAlignment() const;
    void setTextAlignment(std::int32_t);
    Color* shadowColor() const;
    void setShadowColor(Color*);
    void sizeToFit();

    // Behind the registered implementations.
    std::string m_text;
    runtime::Ref<Font> m_font;
    runtime::Ref<Color> m_textColor;
    std::int32_t m_textAlignment = 0;
    runtime::Ref<Color> m_shadowColor;
    Size m_shadowOffset { 0, -1 };
};

} // namespace uikit
