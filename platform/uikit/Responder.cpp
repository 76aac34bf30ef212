// "UIView"'s responder methods and the application's first responder.
#include "platform/uikit/Responder.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/View.h"
#include "platform/uikit/Window.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Sel;

namespace {

struct Selectors {
    Sel canBecome { "canBecomeFirstResponder" }, canResign { "canResignFirstResponder" };
    Sel become { "becomeFirstResponder" }, resign { "resignFirstResponder" }, is { "isFirstResponder" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// Heap-allocated and never deleted, so no destructor runs at exit. Because the reference is weak,
// a view that has been freed reads as no first responder.
runtime::WeakRef<View>& current()
{
    static auto* responder = new runtime::WeakRef<View>; // lives as long as the process
    return *responder;
}

// Defaults for every view: a plain view never becomes first responder and always agrees to resign.
bool no(Object*, Sel) { return false; }
bool yes(Object*, Sel) { return true; }

// The current first responder is held strongly so it stays alive through its own resign. If either
// the new view refuses to become or the current one refuses to resign, nothing changes.
bool become(Object* o, Sel)
{
    View* self = static_cast<View*>(o);
    runtime::Ref<View> was = current().get();
    if (was.get() == self)
        return true;
    if (!runtime::send<bool>(self, sels().canBecome))
        return false;
    if (was && !runtime::send<bool>(was.get(), sels().resign))
        return false;
    current() = self;
    Keyboard::firstResponderChanged();
    return true;
}

// A view that is not the first responder answers YES and nothing changes. A refusal from
// "canResignFirstResponder" keeps it as first responder.
bool resign(Object* o, Sel)
{
    if (current().get() != o)
        return true;
    if (!runtime::send<bool>(o, sels().canResign))
        return false;
    current() = nullptr;
    Keyboard::firstResponderChanged();
    return true;
}

bool is(Object* o, Sel) { return current().get() == o; }

} // namespace

void registerResponderMethods(runtime::ClassBuilder& b)
{
    b.method("canBecomeFirstResponder", &no)
        .method("canResignFirstResponder", &yes)
        .method("becomeFirstResponder", &become)
        .method("resignFirstResponder", &resign)
        .method("isFirstResponder", &is);
}

View* firstResponder() { return current().get(); }
bool becomeFirstResponder(View* v) { return runtime::send<bool>(v, sels().become); }
bool resignFirstResponder(View* v) { return runtime::send<bool>(v, sels().resign); }
bool isFirstResponder(const View* v) { return runtime::send<bool>(v, sels().is); }

// Runs at every layout pass and brings the keyboard in line even when nothing changed. A responder
// with no window, or in a hidden window, is asked to resign. If it refuses, it is dropped anyway.
void checkFirstResponder()
{
    runtime::Ref<View> responder = current().get();
    Window* window = responder ? responder->window() : nullptr;
    if (responder && (!window || window->isHidden())) {
        // Asked to resign, so a text field ends its editing and tells its delegate; gone from
        // the screen, it is no first responder whatever it answers.
        runtime::send<bool>(responder.get(), sels().resign);
        if (current().get() == responder.get())
            current() = nullptr;
    }
    Keyboard::firstResponderChanged();
}

} // namespace uikit
