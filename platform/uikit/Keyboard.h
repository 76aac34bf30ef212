#pragma once
// The keyboard. While the first responder takes text (answers "insertText:"), a keyboard window
// covers the screen's bottom kKeyboardHeight points in front of every other window; it shows the
// keys and takes the touches that land on it (its keys are drawn, not tapped one by one: typing
// comes through `typeText`). It goes as soon as no view that takes text is first responder.

#include "platform/quartz/Geometry.h"
#include <string_view>

namespace uikit {

class Window;

inline constexpr quartz::Float kKeyboardHeight = 216;
// In front of alerts (the lock screen's window) and the status bar.
inline constexpr quartz::Float kKeyboardWindowLevel = 2100;

class Keyboard {
public:
    // Shows or hides the keyboard to match the first responder (Responder.cpp calls it).
    static void firstResponderChanged();
    static bool isShown();
    static Window* window(); // nothing while hidden

    // Types as the keys would: each character of `text` goes to the first responder as its own
    // "insertText:" (a line feed is the return key), while that view stays first responder.
    // False, and nothing typed, when no first responder takes text.
    static bool typeText(std::string_view text);
};

} // namespace uikit
