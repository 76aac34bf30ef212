/*
 * Implements "UIViewController" as runtime methods on the class, with C++ members that reach them
 * only through runtime::send, so subclass or hook replacements run. "view" sends "loadView"
 * whenever no view is held, so a view is made lazily on first use. Presenting links the two
 * controllers and adds the sheet's view at once. Dismissing unlinks them only in a deferred
 * callback. Both slide the sheet's view and leave the closing appearance message and the
 * completion to one run-loop callback that holds strong references to the controllers involved.
 */
#include "platform/uikit/ViewController.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Selectors {
    Sel init { "init" }, view { "view" }, setView { "setView:" }, loadView { "loadView" }, isViewLoaded { "isViewLoaded" };
    Sel present { "presentViewController:animated:completion:" }, dismiss { "dismissViewControllerAnimated:completion:" };
    Sel presented { "presentedViewController" }, presenting { "presentingViewController" };
    Sel willAppear { "viewWillAppear:" }, didAppear { "viewDidAppear:" };
    Sel willDisappear { "viewWillDisappear:" }, didDisappear { "viewDidDisappear:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// The registered methods are installed only on "UIViewController", whose instances are
// ViewController objects, so the cast is unchecked.
ViewController* C(Object* o) { return static_cast<ViewController*>(o); }

Object* view(Object* o, Sel)
{
    if (!C(o)->m_view)
        runtime::send<void>(o, sels().loadView);
    return C(o)->m_view.get();
}
void setView(Object* o, Sel, Object* v)
{
    C(o)->m_view = asView(v);
}
void loadView(Object* o, Sel) { C(o)->m_view = View::make(Screen::main()->bounds()); }
bool isViewLoaded(Object* o, Sel) { return C(o)->m_view != nullptr; }
Object* presented(Object* o, Sel) { return C(o)->m_presented.get(); }
Object* presenting(Object* o, Sel) { return C(o)->m_presenting.get(); }
// The shared default for all four appearance selectors does nothing; subclasses replace it to
// react.
void appearance(Object*, Sel, bool) { }

// Runs when the slide is over, or on the next turn of the loop without one.
void after(bool animated, std::function<void()> work)
{
    RunLoop::main().performAfterDelay(animated ? kPresentDuration : 0, std::move(work));
}

void present(Object* o, Sel, Object* other, bool animated, Completion completion)
{
    ViewController* self = C(o);
    // Refused silently, with the completion never run: no controller, itself, not a controller,
    // this one already presenting, or the other already presented elsewhere.
    if (!other || other == o || !runtime::isKindOfClass(other, viewControllerClass()) || self->m_presented || C(other)->m_presenting)
        return;
    Ref<ViewController> sheet(C(other));
    View* over = self->view();
    // Either call may build a view through "loadView"; when one is still missing, nothing has been
    // linked yet.
    View* sheetView = sheet->view();
    if (!over || !sheetView)
        return;
    self->m_presented = sheet;
    sheet->m_presenting = self;
    sheet->m_transitioning = true;
    Rect bounds = over->bounds();
    runtime::send<void>(sheet.get(), sels().willAppear, animated);
    // The sheet gets its final frame before it is added. Example: bounds (0,0,320,480) become its
    // frame; when animated it then jumps to (0,480,320,480) outside the block, so only the move
    // back is animated.
    sheetView->setFrame(bounds);
    over->addSubview(sheetView);
    if (animated) {
        sheetView->setFrame(quartz::makeRect(bounds.origin.x, bounds.origin.y + bounds.size.height, bounds.size.width, bounds.size.height));
        View::animate(kPresentDuration, 0, AnimationCurve::EaseOut, [&] { sheetView->setFrame(bounds); });
    }
    // The callback's copy of `sheet` keeps the presented controller alive until the slide has
    // finished.
    after(animated, [sheet, animated, completion = std::move(completion)] {
        sheet->m_transitioning = false;
        runtime::send<void>(sheet.get(), sels().didAppear, animated);
        if (completion)
            completion();
    });
}

void dismiss(Object* o, Sel, bool animated, Completion completion)
{
    ViewController* self = C(o);
    // Sent to the sheet itself, the request goes to whoever presented it.
    if (!self->m_presented) {
        // The presenter is held weakly; when it is gone, or this controller is neither presenting
        // nor presented, the request is dropped.
        if (Ref<ViewController> presenter = self->m_presenting.strong())
            runtime::send<void>(presenter.get(), sels().dismiss, animated, std::move(completion));
        return;
    }
    Ref<ViewController> presenter(self);
    Ref<ViewController> sheet = self->m_presented;
    // A second dismiss during the slide is ignored, and its completion is discarded.
    if (sheet->m_dismissing)
        return; // already on its way out
    sheet->m_dismissing = true;
    runtime::send<void>(sheet.get(), sels().willDisappear, animated);
    // Without a view there is no slide, yet an animated dismiss still waits kPresentDuration
    // before finishing.
    if (animated && sheet->m_view) {
        View* sheetView = sheet->m_view.get();
        Rect at = sheetView->frame();
        View::animate(kPresentDuration, 0, AnimationCurve::EaseIn,
            [&] { sheetView->setFrame(quartz::makeRect(at.origin.x, at.origin.y + at.size.height, at.size.width, at.size.height)); });
    }
    after(animated, [presenter, sheet, animated, completion = std::move(completion)] {
        if (sheet->m_view)
            sheet->m_view->removeFromSuperview();
        // The presenter's link is cleared only while it still names this sheet, so a different
        // controller presented in the meantime stays linked.
        if (presenter->m_presented == sheet)
            presenter->m_presented = nullptr;
        sheet->m_presenting = nullptr;
        sheet->m_dismissing = false;
        runtime::send<void>(sheet.get(), sels().didDisappear, animated);
        if (completion)
            completion();
    });
}

// Evaluated at static initialisation, so the class exists before any lookup by name.
[[maybe_unused]] const bool g_registered = viewControllerClass() != nullptr;

} // namespace

runtime::Class* viewControllerClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("UIViewController", "NSObject")
                                     .instancesOf<ViewController>()
                                     .method("view", &view)
                                     .method("setView:", &setView)
                                     .method("loadView", &loadView)
                                     .method("isViewLoaded", &isViewLoaded)
                                     .method("presentViewController:animated:completion:", &present)
                                     .method("dismissViewControllerAnimated:completion:", &dismiss)
                                     .method("presentedViewController", &presented)
                                     .method("presentingViewController", &presenting)
                                     .method("viewWillAppear:", &appearance)
                                     .method("viewDidAppear:", &appearance)
                                     .method("viewWillDisappear:", &appearance)
                                     .method("viewDidDisappear:", &appearance)
                                     .registerClass();
    return cls;
}

ViewController::~ViewController() = default;

Ref<ViewController> ViewController::make()
{
    Ref<Object> fresh = runtime::alloc(viewControllerClass());
    // "init" is sent through the runtime, so an overriding "init" runs. The Ref wraps whatever
    // object it returns.
    return Ref<ViewController>(C(runtime::send<Object*>(fresh.get(), sels().init)));
}

View* ViewController::view() { return static_cast<View*>(runtime::send<Object*>(this, sels().view)); }
void ViewController::setView(View* v) { runtime::send<void>(this, sels().setView, v); }
void ViewController::present(ViewController* c, bool animated, Completion done)
{
    runtime::send<void>(this, sels().present, c, animated, std::move(done));
}
void ViewController::dismiss(bool animated, Completion done) { runtime::send<void>(this, sels().dismiss, animated, std::move(done)); }

} // namespace uikit
