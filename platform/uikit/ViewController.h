#pragma once
// "UIViewController": a view and the sheets presented over it.
//
// Registered (exact C++ types):
//   "view" Object*() (made by "loadView" on first use: a plain view with the screen's bounds)
//   "setView:" void(Object*)   "isViewLoaded" bool()   "loadView" void()
//   "presentViewController:animated:completion:" void(Object*, bool, Completion)
//   "dismissViewControllerAnimated:completion:" void(bool, Completion)
//   "presentedViewController", "presentingViewController" Object*()
//   "viewWillAppear:", "viewDidAppear:", "viewWillDisappear:", "viewDidDisappear:" void(bool animated)
//
// Presenting puts the presented controller's view over the presenting controller's view, as large
// as its bounds, sliding up from below its bottom edge (kPresentDuration, ease out) when animated.
// Dismissing, sent to either of the two, slides it down again and takes it away. The completion
// runs on the run loop when the slide has finished (at once without animation: on the next turn),
// never inside the call. A controller presents one sheet at a time; a second request is ignored.
//
// Ownership: a controller owns its view and the controller it presents; the presented one holds
// its presenter weakly.

#include "platform/uikit/View.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include <functional>

namespace uikit {

// A completion block.
using Completion = std::function<void()>;

inline constexpr double kPresentDuration = 0.4;

class ViewController : public runtime::Object {
public:
    // A new plain "UIViewController" ("init").
    static runtime::Ref<ViewController> make();

    View* view();
    void setView(View*);
    void present(ViewController*, bool animated, Completion = {});
    void dismiss(bool animated, Completion = {});
    ViewController* presentedViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const { return m_presenting.get(); }

    // Behind the registered implementations.
    runtime::Ref<View> m_view;
    runtime::Ref<ViewController> m_presented;
    runtime::WeakRef<ViewController> m_presenting;
    bool m_transitioning = false; // sliding in
    bool m_dismissing = false;    // asked to go, sliding out

protected:
    ~ViewController() override;
};

runtime::Class* viewControllerClass(); // "UIViewController"

} // namespace uikit
