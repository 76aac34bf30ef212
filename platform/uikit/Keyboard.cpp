// The keyboard window and the typing.
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Responder.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <string>

namespace uikit {

using runtime::Ref;
using runtime::Sel;

namespace {

const Sel& insertTextSel()
{
    static const Sel s("insertText:");
    return s;
}

runtime::Class* keyboardViewClass()
{
    // The comma operator runs viewClass() before the builder is made, and the static builds
    // "UIKeyboard" only once.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UIKeyboard", "UIView")).instancesOf<View>().registerClass();
    return cls;
}

// The keys as drawn: three rows of letters, then the bottom row.
void addKeys(View& keyboard, Float width)
{
    const char* rows[] = { "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM" };
    // Ten pitches span the width, and each key is 6 points narrower than its pitch, leaving 3
    // points on each side. On a 320-point width the pitch is 32 and each key is 26 wide.
    const Float pitch = width / 10, keyWidth = pitch - 6, keyHeight = 38;
    auto key = [&](Rect frame, const std::string& title) {
        Ref<View> cap = View::make(frame);
        cap->setBackgroundColor(Color::white(0.98f, 1).get());
        cap->layer()->style().cornerRadius = 5;
        cap->layer()->style().masksToBounds = true;
        Ref<Label> label = Label::make(quartz::makeRect(0, 0, frame.size.width, frame.size.height));
        label->setText(title);
        label->setTextAlignment(1);
        label->setBackgroundColor(Color::clearColor());
        label->setFont(Font::systemFont(title.size() == 1 ? 20 : 15).get());
        cap->addSubview(label.get());
        keyboard.addSubview(cap.get());
    };
    for (int r = 0; r < 3; ++r) {
        const std::string row = rows[r];
        // Centres each row. With width 320, the nine-key row has an indent of (320 − 288) / 2 =
        // 16, and the ten-key row has 0. The rows sit at y 12, 66 and 120.
        const Float indent = (width - pitch * Float(row.size())) / 2;
        for (std::size_t i = 0; i < row.size(); ++i)
            key(quartz::makeRect(indent + pitch * Float(i) + 3, 12 + Float(r) * 54, keyWidth, keyHeight), std::string(1, row[i]));
    }
    // The bottom row at y 174 uses 2 pitches for "123", 5.5 for space and 2.5 for return, ten
    // pitches in all.
    key(quartz::makeRect(3, 174, pitch * 2 - 6, keyHeight), "123");
    key(quartz::makeRect(pitch * 2 + 3, 174, pitch * 5.5f - 6, keyHeight), "space");
    key(quartz::makeRect(pitch * 7.5f + 3, 174, pitch * 2.5f - 6, keyHeight), "return");
}

Ref<Window>& keyboardWindow()
{
    // The Ref is heap-allocated and never deleted, so the window is not destroyed during static
    // destruction.
    static auto* window = new Ref<Window>; // lives as long as the process
    return *window;
}

Window& makeWindow()
{
    Ref<Window>& window = keyboardWindow();
    const Rect screen = Screen::main()->bounds();
    const Rect frame = quartz::makeRect(0, screen.size.height - kKeyboardHeight, screen.size.width, kKeyboardHeight);
    // The window is rebuilt when it is missing or when the screen size has changed the keyboard
    // frame; the new window replaces the old one in the Ref.
    if (!window || window->frame() != frame) {
        window = Window::make(frame);
        window->setWindowLevel(kKeyboardWindowLevel);
        window->setBackgroundColor(Color::make(0.56f, 0.58f, 0.63f, 1).get());
        // Makes sure "UIKeyboard" is registered before a view is made from that class name.
        keyboardViewClass();
        Ref<View> keys = View::make("UIKeyboard", quartz::makeRect(0, 0, frame.size.width, frame.size.height));
        addKeys(*keys, frame.size.width);
        window->addSubview(keys.get());
    }
    return *window;
}

// A view takes text when it answers "insertText:". A null first responder takes none.
bool takesText(View* v) { return v && runtime::respondsToSelector(v, insertTextSel()); }

} // namespace

void Keyboard::firstResponderChanged()
{
    // Acts only on a change. Showing builds or rebuilds the window. Hiding runs only when isShown
    // was true, so keyboardWindow() is non-null there.
    const bool wanted = takesText(firstResponder());
    if (wanted == isShown())
        return;
    if (wanted)
        makeWindow().setHidden(false);
    else
        keyboardWindow()->setHidden(true);
}

// Before the first show the Ref is null, which counts as not shown.
bool Keyboard::isShown() { return keyboardWindow() && !keyboardWindow()->isHidden(); }

Window* Keyboard::window() { return isShown() ? keyboardWindow().get() : nullptr; }

bool Keyboard::typeText(std::string_view text)
{
    // target keeps the responder alive through the sends. The loop stops once another view becomes
    // first responder.
    Ref<View> target = firstResponder();
    if (!takesText(target.get()))
        return false;
    // One character at a time: a UTF-8 sequence travels whole, a stray byte alone. A key that ends
    // editing (a text field's return) leaves the rest with nowhere to go.
    for (std::size_t at = 0; at < text.size() && firstResponder() == target.get();) {
        // A lead byte of 0xC0 or above takes its following continuation bytes (10xxxxxx) with it.
        // For example, "é" encoded as C3 A9 goes in one send.
        std::size_t next = at + 1;
        if (static_cast<unsigned char>(text[at]) >= 0xC0)
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
        runtime::send<void>(target.get(), insertTextSel(), std::string(text.substr(at, next - at)));
        at = next;
    }
    return true;
}

} // namespace uikit
