// "UIBarButtonItem" and "UINavigationItem": what a navigation bar shows, not views themselves.
#include "platform/uikit/NavigationBar.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Unchecked casts: the implementations assume receivers of the types the classes are registered
// with.
BarButtonItem* B(Object* o) { return static_cast<BarButtonItem*>(o); }
NavigationItem* N(Object* o) { return static_cast<NavigationItem*>(o); }

// Does nothing while no bar shows the item or once that bar has gone. Otherwise the bar rebuilds
// at its next layout.
void tellBar(const runtime::WeakRef<NavigationBar>& bar)
{
    if (NavigationBar* b = bar.get())
        b->itemsChanged();
}

// Stores the fields and returns the receiver. The target goes into a WeakRef, so the item does not
// keep its target alive.
Object* initItem(Object* o, Sel, std::string title, std::int32_t style, Object* target, Sel action)
{
    B(o)->title = std::move(title);
    B(o)->style = style;
    B(o)->target = target;
    B(o)->action = action;
    return o;
}
std::string itemTitle(Object* o, Sel) { return B(o)->title; }
std::int32_t itemStyle(Object* o, Sel) { return B(o)->style; }
Object* itemTarget(Object* o, Sel) { return B(o)->target.get(); }
Sel itemAction(Object* o, Sel) { return B(o)->action; }
// Only the normal state is kept: the only one drawn here.
void setTitleTextAttributes(Object* o, Sel, TextAttributes attributes, std::uint32_t state)
{
    // Attributes for any state other than normal are dropped without a change to the item.
    if (state != UIControlStateNormal)
        return;
    B(o)->normalAttributes = std::move(attributes);
    // The bar is told so the button shown for this item is made again with the new colours.
    tellBar(B(o)->bar);
}
TextAttributes titleTextAttributes(Object* o, Sel, std::uint32_t state)
{
    // For any other state the result is default attributes: no colours and a (0, −1) shadow
    // offset.
    return state == UIControlStateNormal ? B(o)->normalAttributes : TextAttributes {};
}

// Only the title is set; the title view and both bar button items start empty.
Object* initNavigationItem(Object* o, Sel, std::string title)
{
    N(o)->title = std::move(title);
    return o;
}
std::string navigationTitle(Object* o, Sel) { return N(o)->title; }
Object* titleView(Object* o, Sel) { return N(o)->titleView.get(); }
// The item owns the view through a Ref, and the bar that shows the item picks it up at its next
// layout.
void setTitleView(Object* o, Sel, Object* v)
{
    N(o)->titleView = static_cast<View*>(v);
    tellBar(N(o)->bar);
}
Object* leftItem(Object* o, Sel) { return N(o)->leftItem.get(); }
// Setting nothing removes the left button at the bar's next rebuild. The new item learns its bar
// only when that rebuild runs.
void setLeftItem(Object* o, Sel, Object* item)
{
    N(o)->leftItem = static_cast<BarButtonItem*>(item);
    tellBar(N(o)->bar);
}
Object* rightItem(Object* o, Sel) { return N(o)->rightItem.get(); }
// Works the same way as the left item, on the right side of the bar.
void setRightItem(Object* o, Sel, Object* item)
{
    N(o)->rightItem = static_cast<BarButtonItem*>(item);
    tellBar(N(o)->bar);
}

// Used only by the C++ make functions and setters below.
struct Selectors {
    Sel initItem { "initWithTitle:style:target:action:" }, initNavigationItem { "initWithTitle:" };
    Sel setTitleView { "setTitleView:" }, setLeft { "setLeftBarButtonItem:" }, setRight { "setRightBarButtonItem:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// A function-local static, so make() finds the class whatever the static initialisation order is.
runtime::Class* barButtonItemClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("UIBarButtonItem", "NSObject")
                                     .instancesOf<BarButtonItem>()
                                     .method("initWithTitle:style:target:action:", &initItem)
                                     .method("title", &itemTitle)
                                     .method("style", &itemStyle)
                                     .method("target", &itemTarget)
                                     .method("action", &itemAction)
                                     .method("setTitleTextAttributes:forState:", &setTitleTextAttributes)
                                     .method("titleTextAttributesForState:", &titleTextAttributes)
                                     .registerClass();
    return cls;
}

runtime::Class* navigationItemClass()
{
    static runtime::Class* cls = runtime::ClassBuilder("UINavigationItem", "NSObject")
                                     .instancesOf<NavigationItem>()
                                     .method("initWithTitle:", &initNavigationItem)
                                     .method("title", &navigationTitle)
                                     .method("titleView", &titleView)
                                     .method("setTitleView:", &setTitleView)
                                     .method("leftBarButtonItem", &leftItem)
                                     .method("setLeftBarButtonItem:", &setLeftItem)
                                     .method("rightBarButtonItem", &rightItem)
                                     .method("setRightBarButtonItem:", &setRightItem)
                                     .registerClass();
    return cls;
}

// Registers both classes at load. && calls the button item class first.
[[maybe_unused]] const bool g_registered = barButtonItemClass() && navigationItemClass();

} // namespace

// Sends the initialiser but returns the allocated object, not the initialiser's result. The Ref
// holds the allocation's reference.
Ref<BarButtonItem> BarButtonItem::make(const std::string& title, std::int32_t style, Object* target, Sel action)
{
    Ref<Object> fresh = runtime::alloc(barButtonItemClass());
    runtime::send<Object*>(fresh.get(), sels().initItem, title, style, target, action);
    return Ref<BarButtonItem>(static_cast<BarButtonItem*>(fresh.get()));
}

Ref<NavigationItem> NavigationItem::make(const std::string& title)
{
    Ref<Object> fresh = runtime::alloc(navigationItemClass());
    runtime::send<Object*>(fresh.get(), sels().initNavigationItem, title);
    return Ref<NavigationItem>(static_cast<NavigationItem*>(fresh.get()));
}

// These go through the registered setters so that the bar showing the item is told of the change.
void NavigationItem::setTitleView(View* v) { runtime::send<void>(this, sels().setTitleView, v); }
void NavigationItem::setLeftBarButtonItem(BarButtonItem* i) { runtime::send<void>(this, sels().setLeft, i); }
void NavigationItem::setRightBarButtonItem(BarButtonItem* i) { runtime::send<void>(this, sels().setRight, i); }

} // namespace uikit
