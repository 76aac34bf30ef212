#pragma once
// A navigation bar with its items, as far as a bar over a card needs it.
//
// "UIBarButtonItem" (NSObject), not a view: the bar shows a button for it.
//   "initWithTitle:style:target:action:" Object*(std::string, std::int32_t, Object*, Sel)
//   "title" std::string()   "style" std::int32_t() (UIBarButtonItemStyleBordered ...)
//   "target" Object*() (weak, as on the phone)   "action" Sel()
//   "setTitleTextAttributes:forState:" void(TextAttributes, std::uint32_t)
//   "titleTextAttributesForState:" TextAttributes(std::uint32_t)
// "UINavigationItem" (NSObject): "initWithTitle:" Object*(std::string), "title" std::string(),
//   "titleView"/"setTitleView:", "leftBarButtonItem"/"setLeftBarButtonItem:",
//   "rightBarButtonItem"/"setRightBarButtonItem:" (Object*). Owns its title view and items.
// "UINavigationBar" (UIView): "pushNavigationItem:animated:" void(Object*, bool) (the bar owns its
//   items; the last pushed is shown), "popNavigationItemAnimated:" Object*(bool) (the top item
//   taken off, autoreleased; nothing when none), "topItem" Object*(), "tintColor"/"setTintColor:" Object*.
//
// Layout of the top item (kept in step whenever the item or the bar changes): the title view (or a
// label of the item's title) centred in the bar; each bar button item as a "UINavigationButton"
// (a UIButton) kBarButtonHeight high, centred vertically, its title in the bold system font of
// kBarButtonFontSize points plus kBarButtonPadding each side, the left one kBarButtonMargin from
// the left edge, the right one as far from the right edge. Bordered buttons are drawn darker
// than the bar's tint with rounded corners. A lift inside a button sends the item's action to its
// target with the item.

#include "platform/uikit/Button.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/View.h"
#include "platform/runtime/Selector.h"
#include <cstdint>
#include <string>

namespace uikit {

inline constexpr std::int32_t UIBarButtonItemStylePlain = 0;
inline constexpr std::int32_t UIBarButtonItemStyleBordered = 1;
inline constexpr std::int32_t UIBarButtonItemStyleDone = 2;
inline constexpr Float kBarButtonHeight = 30;
inline constexpr Float kBarButtonFontSize = 12;
inline constexpr Float kBarButtonPadding = 10;
inline constexpr Float kBarButtonMargin = 5;

// The phone's title text attributes dictionary, as far as it is used: text colour and text shadow.
struct TextAttributes {
    runtime::Ref<Color> textColor;
    runtime::Ref<Color> textShadowColor;
    Size textShadowOffset { 0, -1 };
};

class NavigationBar;

class BarButtonItem : public runtime::Object {
public:
    // alloc + "initWithTitle:style:target:action:".
    static runtime::Ref<BarButtonItem> make(const std::string& title, std::int32_t style, runtime::Object* target, runtime::Sel action);

    std::string title;
    std::int32_t style = UIBarButtonItemStylePlain;
    runtime::WeakRef<runtime::Object> target;
    runtime::Sel action;
    TextAttributes normalAttributes;
    runtime::WeakRef<NavigationBar> bar; // the bar showing it, told of changes
};

class NavigationItem : public runtime::Object {
public:
    static runtime::Ref<NavigationItem> make(const std::string& title); // alloc + "initWithTitle:"

    void setTitleView(View*);
    void setLeftBarButtonItem(BarButtonItem*);
    void setRightBarButtonItem(BarButtonItem*);

    std::string title;
    runtime::Ref<View> titleView;
    runtime::Ref<BarButtonItem> leftItem, rightItem;
    runtime::WeakRef<NavigationBar> bar;
};

// The button a bar shows for an item.
class NavigationButton : public Button {
public:
    runtime::WeakRef<BarButtonItem> item;
};

class NavigationBar : public View {
public:
    static runtime::Ref<NavigationBar> make(Rect frame); // "UINavigationBar" + "initWithFrame:"

    void pushNavigationItem(NavigationItem*, bool animated);
    NavigationItem* topItem() const;
    Color* tintColor() const;
    void setTintColor(Color*);
    // The buttons shown for the top item's left and right items (nothing where there is none).
    NavigationButton* leftButton() const { return m_left.get(); }
    NavigationButton* rightButton() const { return m_right.get(); }

    // Behind the registered implementations.
    std::vector<runtime::Ref<NavigationItem>> m_items;
    runtime::Ref<Color> m_tintColor;
    runtime::Ref<View> m_shownTitle;
    runtime::Ref<NavigationButton> m_left, m_right;
    bool m_stale = true;
    // What the top item shows changed: its views are made again at the next layout.
    void itemsChanged();
    // The layout: the top item's views, made again when stale, placed in the bar.
    void showTopItem();
    void placeShown();
};

runtime::Class* navigationBarClass(); // "UINavigationBar"

} // namespace uikit
