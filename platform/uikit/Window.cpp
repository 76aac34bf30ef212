/*
 * Registers "UIWindow" as a subclass of "UIView" that starts hidden and reports each show and hide
 * to the Application, which keeps the ordered list of visible windows and the key window. C++
 * members only send the selectors, so overrides run.
 */
#include "platform/uikit/Window.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ViewSelectors.h"

namespace uikit {

namespace {

using runtime::Object;
using runtime::Sel;

struct Selectors {
    Sel makeKeyAndVisible { "makeKeyAndVisible" }, windowLevel { "windowLevel" }, setWindowLevel { "setWindowLevel:" };
    Sel isKeyWindow { "isKeyWindow" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

Window* W(Object* o) { return static_cast<Window*>(o); }
runtime::Class* windowClass();

Object* initWithFrame(Object* o, Sel cmd, Rect frame)
{
    // UIView's own "initWithFrame:" runs first. Hiding then goes straight to the layer model, not
    // through "setHidden:", so the application hears nothing about a window that was never shown.
    Object* made = runtime::sendSuper<Object*>(windowClass(), o, cmd, frame);
    if (made)
        W(made)->layer()->model().hidden = true; // a window shows once asked to
    return made;
}

void setHidden(Object* o, Sel cmd, bool hidden)
{
    // The superclass stores the flag before the application is told, so its list sees the new
    // state.
    runtime::sendSuper<void>(windowClass(), o, cmd, hidden);
    if (hidden)
        Application::shared().windowDidHide(W(o));
    else
        Application::shared().windowDidShow(W(o), false);
}

void makeKeyAndVisible(Object* o, Sel)
{
    // The layer is changed directly so the application is notified once, with key = true, instead
    // of also through "setHidden:".
    W(o)->layer()->model().hidden = false;
    Application::shared().windowDidShow(W(o), true);
}

Float windowLevel(Object* o, Sel) { return W(o)->m_windowLevel; }
void setWindowLevel(Object* o, Sel, Float level)
{
    W(o)->m_windowLevel = level;
    // A hidden window only stores its level, which takes effect when it is next shown.
    if (!W(o)->layer()->model().hidden)
        Application::shared().windowDidShow(W(o), false); // re-sorts
}
bool isKeyWindow(Object* o, Sel) { return Application::shared().keyWindow() == W(o); }

runtime::Class* windowClass()
{
    // The comma expression registers "UIView" first, because "UIWindow" names it as its
    // superclass.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UIWindow", "UIView"))
                                     .instancesOf<Window>()
                                     .method("initWithFrame:", &initWithFrame)
                                     .method("setHidden:", &setHidden)
                                     .method("makeKeyAndVisible", &makeKeyAndVisible)
                                     .method("windowLevel", &windowLevel)
                                     .method("setWindowLevel:", &setWindowLevel)
                                     .method("isKeyWindow", &isKeyWindow)
                                     .registerClass();
    return cls;
}

[[maybe_unused]] const bool g_registered = windowClass() != nullptr;

} // namespace

Window::~Window() = default;

runtime::Ref<Window> Window::make(Rect frame)
{
    // Makes sure the class is registered before View::make looks it up by name.
    windowClass();
    runtime::Ref<View> v = View::make("UIWindow", frame);
    return runtime::Ref<Window>(static_cast<Window*>(v.get()));
}

void Window::makeKeyAndVisible() { runtime::send<void>(this, sels().makeKeyAndVisible); }
bool Window::isKeyWindow() const { return runtime::send<bool>(this, sels().isKeyWindow); }
Float Window::windowLevel() const { return runtime::send<Float>(this, sels().windowLevel); }
void Window::setWindowLevel(Float level) { runtime::send<void>(this, sels().setWindowLevel, level); }

} // namespace uikit
