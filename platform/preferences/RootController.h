#pragma once
// "PSRootController" (UIViewController): the Settings application's stack of pages under one
// navigation bar. The top page's view fills the room under the bar; the bar shows its title and,
// below the first page, a back button titled with the page beneath.
//
//   +------------------------------+  y = 0 of the root view
//   | < Back      Title            |  kNavigationBarHeight
//   +------------------------------+
//   | the top page's view          |
//
// Registered (exact C++ types): "pushController:" void(Object*) (the page is given this root
// controller), "popController" void() (never the first page; the page under it is told to
// "reload", so a row shows a value chosen on the page above), "topController" Object*(),
// "controllers" std::vector<runtime::Ref<runtime::Object>>().
//
// Ownership: the root controller owns its pages and its bar.

#include "platform/uikit/NavigationBar.h"
#include "platform/uikit/ViewController.h"
#include <vector>

namespace preferences {

inline constexpr uikit::Float kNavigationBarHeight = 44;

class RootController : public uikit::ViewController {
public:
    // A root controller whose view has that frame (in its window).
    static runtime::Ref<RootController> make(quartz::Rect frame);

    void push(runtime::Object* page);
    bool pop();
    runtime::Object* top() const { return m_pages.empty() ? nullptr : m_pages.back().get(); }
    const std::vector<runtime::Ref<runtime::Object>>& pages() const { return m_pages; }
    uikit::NavigationBar* bar() const { return m_bar.get(); }

    std::vector<runtime::Ref<runtime::Object>> m_pages;
    runtime::Ref<uikit::NavigationBar> m_bar;

protected:
    ~RootController() override;
};

runtime::Class* rootControllerClass(); // "PSRootController"

} // namespace preferences
