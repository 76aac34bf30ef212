// "UINavigationBar" and the buttons it shows for bar button items.
#include "platform/uikit/NavigationBar.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <cmath>

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Selectors shared by the C++ wrappers and by buttonFor, which uses sendItemAction as the button's
// action.
struct Selectors {
    Sel push { "pushNavigationItem:animated:" }, topItem { "topItem" };
    Sel tintColor { "tintColor" }, setTintColor { "setTintColor:" }, sendItemAction { "_sendItemAction:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

NavigationBar* NB(Object* o) { return static_cast<NavigationBar*>(o); }

// The item's action to its target, with the item as the sender, as the phone's bar buttons do.
void sendItemAction(Object* o, Sel, Object*)
{
    // Both the item and its target are weak references. The strong Ref keeps the item alive while
    // its action runs. A button whose item or target has gone sends nothing.
    Ref<BarButtonItem> item = static_cast<NavigationButton*>(o)->item.get();
    if (!item)
        return;
    if (Object* target = item->target.get())
        runtime::send<void>(target, item->action, static_cast<Object*>(item.get()));
}

// Registered on first use rather than at load. buttonFor calls this before making a button by
// class name.
runtime::Class* navigationButtonClass()
{
    // Made on first use: "UIButton" is registered by another file's initialiser.
    static runtime::Class* cls = runtime::ClassBuilder("UINavigationButton", "UIButton")
                                     .instancesOf<NavigationButton>()
                                     .method("_sendItemAction:", &sendItemAction)
                                     .registerClass();
    return cls;
}

// Scales red, green and blue by `by` and keeps alpha. For example, a tint of (0.4, 0.6, 0.8, 1) at
// 0.85 gives (0.34, 0.51, 0.68, 1). With no tint the result is an opaque mid grey.
Ref<Color> darker(Color* tint, Float by)
{
    if (!tint)
        return Color::white(0.5f, 1);
    return Color::make(tint->red * by, tint->green * by, tint->blue * by, tint->alpha);
}

// Builds one button. Its width is the title's bold-font width rounded up plus the padding on both
// sides: a text width of 37.2 gives 38 + 20 = 58. It returns nothing when the view could not be
// made, and the bar then shows no button for that item.
Ref<NavigationButton> buttonFor(BarButtonItem& item, Color* tint)
{
    navigationButtonClass();
    Ref<Font> font = Font::boldSystemFont(kBarButtonFontSize);
    const Float width = std::ceil(textWidth(item.title, *font)) + 2 * kBarButtonPadding;
    Ref<View> made = View::make("UINavigationButton", quartz::makeRect(0, 0, width, kBarButtonHeight));
    Ref<NavigationButton> button(static_cast<NavigationButton*>(made.get()));
    if (!button)
        return nullptr;
    // Held weakly: the NavigationItem owns its bar button items, and the button only points back
    // at one.
    button->item = &item;
    button->setTitle(item.title);
    Label* label = button->titleLabel();
    label->setFont(font.get());
    label->setTextColor(item.normalAttributes.textColor ? item.normalAttributes.textColor.get() : Color::whiteColor());
    label->setShadowColor(item.normalAttributes.textShadowColor.get());
    label->m_shadowOffset = item.normalAttributes.textShadowOffset;
    // Only the Bordered and Done styles get the darkened background and rounded, clipped corners.
    // A plain item keeps the button's own background.
    if (item.style != UIBarButtonItemStylePlain) {
        button->setBackgroundColor(darker(tint, 0.85f).get());
        button->layer()->style().cornerRadius = 5;
        button->layer()->style().masksToBounds = true;
    }
    // The button is its own target, so a lift inside it reaches sendItemAction, which passes the
    // action on to the item's target.
    button->addTarget(button.get(), sels().sendItemAction);
    return button;
}

// A null item is ignored and the animated flag is unused. The bar owns the item through m_items.
// Pushing the same item twice lists it twice.
void pushNavigationItem(Object* o, Sel, Object* item, bool)
{
    if (!item)
        return;
    auto* navigationItem = static_cast<NavigationItem*>(item);
    navigationItem->bar = NB(o);
    NB(o)->m_items.emplace_back(navigationItem);
    NB(o)->itemsChanged();
}
// The local Ref keeps the item alive after pop_back. leak() then hands that reference to the
// autorelease pool, so the caller gets an object that stays valid until the pool drains. item->bar
// is cleared so later changes to a popped item no longer mark this bar stale.
Object* popNavigationItem(Object* o, Sel, bool)
{
    NavigationBar* bar = NB(o);
    if (bar->m_items.empty())
        return nullptr;
    Ref<NavigationItem> item = bar->m_items.back();
    bar->m_items.pop_back();
    item->bar = nullptr;
    bar->itemsChanged();
    return runtime::autorelease(Ref<Object>(item.get()).leak());
}
Object* topItem(Object* o, Sel) { return NB(o)->m_items.empty() ? nullptr : NB(o)->m_items.back().get(); }
Object* tintColor(Object* o, Sel) { return NB(o)->m_tintColor.get(); }
// Marks the bar stale because the background of a bordered button is computed from the tint when
// the button is made.
void setTintColor(Object* o, Sel, Object* c)
{
    NB(o)->m_tintColor = static_cast<Color*>(c);
    NB(o)->itemsChanged();
}
// Views are rebuilt here, in the layout pass, and not when items are pushed or changed.
void layoutSubviews(Object* o, Sel) { NB(o)->showTopItem(); }

[[maybe_unused]] const bool g_registered = navigationBarClass() != nullptr;

} // namespace

runtime::Class* navigationBarClass()
{
    // viewClass() runs first so that "UIView" exists before it is named as the superclass.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UINavigationBar", "UIView"))
                                     .instancesOf<NavigationBar>()
                                     .method("pushNavigationItem:animated:", &pushNavigationItem)
                                     .method("popNavigationItemAnimated:", &popNavigationItem)
                                     .method("topItem", &topItem)
                                     .method("tintColor", &tintColor)
                                     .method("setTintColor:", &setTintColor)
                                     .method("layoutSubviews", &layoutSubviews)
                                     .registerClass();
    return cls;
}

// Calls navigationBarClass() first so the class exists even when make is called before this file's
// static initialisers have run.
Ref<NavigationBar> NavigationBar::make(Rect frame)
{
    navigationBarClass();
    Ref<View> v = View::make("UINavigationBar", frame);
    return Ref<NavigationBar>(static_cast<NavigationBar*>(v.get()));
}

void NavigationBar::pushNavigationItem(NavigationItem* item, bool animated) { runtime::send<void>(this, sels().push, item, animated); }
NavigationItem* NavigationBar::topItem() const { return static_cast<NavigationItem*>(runtime::send<Object*>(this, sels().topItem)); }
Color* NavigationBar::tintColor() const { return static_cast<Color*>(runtime::send<Object*>(this, sels().tintColor)); }
void NavigationBar::setTintColor(Color* c) { runtime::send<void>(this, sels().setTintColor, c); }

// Several changes within one turn lead to a single rebuild at the next layout.
void NavigationBar::itemsChanged()
{
    m_stale = true;
    setNeedsLayout();
}

void NavigationBar::showTopItem()
{
    // Views are made again only when what they show changed: a button under a finger must stay
    // the one the finger is on through the layout passes of its touch.
    if (!m_stale) {
        placeShown();
        return;
    }
    m_stale = false;
    // Keeps the bar alive while its old views are removed and released.
    Ref<NavigationBar> protect(this);
    for (View* shown : { m_shownTitle.get(), static_cast<View*>(m_left.get()), static_cast<View*>(m_right.get()) })
        if (shown)
            shown->removeFromSuperview();
    // After this line the bar shows nothing until new views are made. With no top item it stays
    // empty and is no longer stale.
    m_shownTitle = nullptr, m_left = nullptr, m_right = nullptr;
    NavigationItem* item = m_items.empty() ? nullptr : m_items.back().get();
    if (!item)
        return;
    // A title view supplied by the item is shown as it is. Otherwise a fresh label is made on
    // every rebuild: bold 20-point white text on a clear background, sized to its text.
    if (item->titleView) {
        m_shownTitle = item->titleView;
    } else {
        Ref<Label> label = Label::make(quartz::makeRect(0, 0, 0, 0));
        label->setText(item->title);
        label->setFont(Font::boldSystemFont(20).get());
        label->setTextColor(Color::whiteColor());
        label->setBackgroundColor(Color::clearColor());
        label->sizeToFit();
        m_shownTitle = label;
    }
    addSubview(m_shownTitle.get());
    // m_left is assigned inside the condition, so a failed buttonFor leaves it null and nothing is
    // added.
    if (item->leftItem && (m_left = buttonFor(*item->leftItem, m_tintColor.get())))
        addSubview(m_left.get());
    if (item->rightItem && (m_right = buttonFor(*item->rightItem, m_tintColor.get())))
        addSubview(m_right.get());
    // Each shown bar button item gets this bar as its weak `bar`, so setting its title text
    // attributes marks this bar stale.
    for (BarButtonItem* i : { item->leftItem.get(), item->rightItem.get() })
        if (i)
            i->bar = this;
    placeShown();
}

// Runs on every layout pass, so the views follow the bar's size without being remade.
void NavigationBar::placeShown()
{
    const Rect b = bounds();
    if (m_shownTitle)
        m_shownTitle->setCenter({ b.size.width / 2, b.size.height / 2 });
    // Buttons are centred vertically on a whole-point row. A bar 44 high gives y = floor(7) = 7,
    // and one 45 high gives floor(7.5) = 7.
    const Float y = std::floor((b.size.height - kBarButtonHeight) / 2);
    if (m_left)
        m_left->setFrame(quartz::makeRect(kBarButtonMargin, y, m_left->frame().size.width, kBarButtonHeight));
    if (m_right) {
        const Float w = m_right->frame().size.width;
        // The right button is placed the margin in from the right edge. In a bar 320 wide, a
        // button 58 wide starts at 320 − 5 − 58 = 257.
        m_right->setFrame(quartz::makeRect(b.size.width - kBarButtonMargin - w, y, w, kBarButtonHeight));
    }
}

} // namespace uikit
