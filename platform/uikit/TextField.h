#pragma once
// "UITextField": one line of editable text. Registered (exact C++ types):
//   "initWithFrame:" Object*(Rect)
//   "text" / "setText:", "placeholder" / "setPlaceholder:" std::string
//   "font" / "setFont:", "textColor" / "setTextColor:" Object* (a "UIFont", a "UIColor")
//   "textAlignment" / "setTextAlignment:" std::int32_t (0 left, 1 centre, 2 right)
//   "keyboardType" / "setKeyboardType:" std::int32_t (the phone's numbers: 0 default, 2 numbers
//       and punctuation, 4 number pad, 8 decimal pad; kept for whoever asks, the keys drawn stay
//       the same)
//   "delegate" / "setDelegate:" Object* (weak)   "hasText" bool()
//   "insertText:" void(std::string)   typed at the end; the return key ("\n") inserts nothing
//   "deleteBackward" void()           takes the last character (a whole UTF-8 sequence) away
//   "canBecomeFirstResponder" YES; "becomeFirstResponder" / "resignFirstResponder" as for every
//       view, telling the delegate and the targets when editing begins and ends
//   "addTarget:action:forControlEvents:" void(Object*, Sel, std::uint32_t); the action is
//       void(Object* sender). Events: UIControlEventEditingDidBegin when it becomes first
//       responder, UIControlEventEditingChanged after each typed change (not "setText:"),
//       UIControlEventEditingDidEnd when it resigns, UIControlEventEditingDidEndOnExit at the
//       return key.
// The return key: "textFieldShouldReturn:" bool(Object*) to the delegate, then the did-end-on-exit
// targets, then the field resigns (which ends editing). Delegate messages are sent only when the
// delegate answers them: "textFieldShouldReturn:", "textFieldDidBeginEditing:" void(Object*),
// "textFieldDidEndEditing:" void(Object*).
// A tap (the finger lifted inside the field) makes it first responder, so the keyboard comes up;
// the field keeps the touches that begin on it.
// A new field: the system font at 12 points, black text, left aligned, no background.
//
// Drawn: the text (or, when it is empty, the placeholder in grey) on one line vertically centred,
// from `textLeft`, clipped to the bounds; while first responder, a caret kCaretWidth wide at the
// text's end (`caretRect`). Text wider than the field shows its end while editing, its start
// otherwise.

#include "platform/uikit/Color.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/View.h"
#include <cstdint>
#include <string>

namespace uikit {

inline constexpr Float kCaretWidth = 2;

class TextField : public View {
public:
    static runtime::Ref<TextField> make(Rect frame); // "UITextField" + "initWithFrame:"

    std::string text() const;
    void setText(const std::string&);
    std::string placeholder() const;
    void setPlaceholder(const std::string&);
    Font* font() const;
    void setFont(Font*);
    Color* textColor() const;
    void setTextColor(Color*);
    std::int32_t textAlignment() const;
    void setTextAlignment(std::int32_t);
    std::int32_t keyboardType() const;
    void setKeyboardType(std::int32_t);
    runtime::Object* delegate() const;
    void setDelegate(runtime::Object*);
    void insertText(const std::string&);
    void deleteBackward();
    void addTarget(runtime::Object* target, runtime::Sel action, std::uint32_t events);

    // What is drawn: the text, or the placeholder when the text is empty; and where its run begins
    // (bounds coordinates) for the field's alignment, as measured by TextLayout.h.
    const std::string& shownText() const;
    Float textLeft() const;
    // The caret's frame at the end of the text, on a whole point, kept inside the bounds.
    Rect caretRect() const;

    // Behind the registered implementations.
    std::string m_text, m_placeholder;
    runtime::Ref<Font> m_font;
    runtime::Ref<Color> m_textColor;
    std::int32_t m_textAlignment = 0;
    std::int32_t m_keyboardType = 0;
    runtime::WeakRef<runtime::Object> m_delegate;
    struct Targets {
        ControlTargets didBegin, changed, didEnd, didEndOnExit;
    } m_targets;

private:
    Float runLeft(Float run) const;
    Float runWidth(const std::string&) const;
};

runtime::Class* textFieldClass(); // "UITextField"

} // namespace uikit
