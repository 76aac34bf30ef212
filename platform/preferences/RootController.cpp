/*
 * Backs the "PSRootController" class. Its instances are RootController objects, and the C++
 * functions bound to its selectors forward to push, pop, top and pages. make allocates through the
 * runtime, sends "init" and builds the root view with the navigation bar at its top. push hands
 * the page this controller, swaps its view in under the bar and pushes a bar item. pop reverses
 * that and asks the newly exposed page to reload, so m_pages and the bar's items move in step, one
 * item for each page pushed.
 */
#include "platform/preferences/RootController.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace preferences {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Selectors {
    Sel view { "view" }, setRoot { "setRootController:" }, navigationTitle { "navigationTitle" }, title { "title" };
    Sel reload { "reload" }, popController { "popController" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// The cast holds because these functions are bound only on rootControllerClass, whose instances
// are RootController.
RootController* me(Object* self) { return static_cast<RootController*>(self); }

uikit::View* pageView(Object* page) { return static_cast<uikit::View*>(runtime::send<Object*>(page, sels().view)); }

// Uses the page's navigationTitle when the page answers that selector, otherwise its title. The
// result serves both the page's own bar item and the back button of the page pushed above it.
std::string pageTitle(Object* page)
{
    if (runtime::respondsToSelector(page, sels().navigationTitle))
        return runtime::send<std::string>(page, sels().navigationTitle);
    return runtime::send<std::string>(page, sels().title);
}

// Selector bodies registered in rootControllerClass; each forwards to the C++ member through me.
void pushController(Object* self, Sel, Object* page) { me(self)->push(page); }
void popController(Object* self, Sel) { me(self)->pop(); }
Object* topController(Object* self, Sel) { return me(self)->top(); }
std::vector<Ref<Object>> controllers(Object* self, Sel) { return me(self)->pages(); }

} // namespace

// The object comes from runtime::alloc on the registered class followed by "init", so it is laid
// out as a RootController. The bar spans the frame's width at y 0, kNavigationBarHeight tall. It
// is added before any page, so page views inserted at index 0 lie beneath it.
Ref<RootController> RootController::make(quartz::Rect frame)
{
    Ref<Object> made = runtime::alloc(rootControllerClass());
    Ref<RootController> root(static_cast<RootController*>(runtime::send<Object*>(made.get(), Sel("init"))));
    root->setView(uikit::View::make(frame).get());
    root->view()->setBackgroundColor(uikit::Color::make(0.84f, 0.86f, 0.9f, 1).get());
    root->m_bar = uikit::NavigationBar::make(quartz::makeRect(0, 0, frame.size.width, kNavigationBarHeight));
    root->view()->addSubview(root->m_bar);
    return root;
}

// Ignores null and the controller itself. The page is held in keep for the whole call and is given
// this root before its view is fetched. A page that answers no view is not added to the stack. The
// page below loses only its view from the hierarchy and stays in m_pages.
void RootController::push(Object* page)
{
    if (!page || page == this)
        return;
    Ref<Object> keep(page);
    runtime::send(page, sels().setRoot, static_cast<Object*>(this));
    uikit::View* shown = pageView(page);
    if (!shown)
        return;
    if (Object* below = top())
        if (uikit::View* v = pageView(below))
            v->removeFromSuperview();
    // The back title is read before the new page is appended, so it comes from the page that will
    // sit below. An empty title turns into "Back" at the button.
    const std::string back = m_pages.empty() ? std::string() : pageTitle(m_pages.back().get());
    m_pages.push_back(keep);
    quartz::Rect f = shown->frame();
    // Puts the page's view just under the bar while keeping its size; e.g. a 320x416 view gets
    // origin (0, 44).
    f.origin = { 0, kNavigationBarHeight };
    shown->setFrame(f);
    view()->insertSubviewAt(shown, 0);
    Ref<uikit::NavigationItem> item = uikit::NavigationItem::make(pageTitle(page));
    // Only pages above the first get a back button, whose action is popController on this
    // controller.
    if (m_pages.size() > 1) {
        auto button = uikit::BarButtonItem::make(back.empty() ? "Back" : back, uikit::UIBarButtonItemStyleBordered, this, sels().popController);
        item->setLeftBarButtonItem(button.get());
    }
    m_bar->pushNavigationItem(item.get(), true);
}

// Returns false and changes nothing when fewer than two pages remain, so the first page is never
// popped. The leaving page is held in leaving until its view has been removed.
bool RootController::pop()
{
    if (m_pages.size() < 2)
        return false;
    Ref<Object> leaving = m_pages.back();
    m_pages.pop_back();
    if (uikit::View* v = pageView(leaving.get()))
        v->removeFromSuperview();
    static const Sel popItem("popNavigationItemAnimated:");
    runtime::send<Object*>(m_bar.get(), popItem, true);
    // The page now on top gets its view back under the bar. If it answers reload it is told to
    // reload, so it shows values changed on the page just left.
    Object* now = top();
    if (uikit::View* v = pageView(now))
        view()->insertSubviewAt(v, 0);
    if (runtime::respondsToSelector(now, sels().reload))
        runtime::send(now, sels().reload);
    return true;
}

RootController::~RootController() = default;

// Built and registered once. The comma expression calls uikit::viewControllerClass first, so
// "UIViewController" is registered before "PSRootController" names it as superclass.
runtime::Class* rootControllerClass()
{
    static runtime::Class* cls = (uikit::viewControllerClass(), runtime::ClassBuilder("PSRootController", "UIViewController"))
                                     .instancesOf<RootController>()
                                     .method("pushController:", &pushController)
                                     .method("popController", &popController)
                                     .method("topController", &topController)
                                     .method("controllers", &controllers)
                                     .registerClass();
    return cls;
}

namespace {
// Registers the class when this file's statics are initialised, without waiting for a first call.
[[maybe_unused]] const bool g_registered = rootControllerClass() != nullptr;
}

} // namespace preferences
