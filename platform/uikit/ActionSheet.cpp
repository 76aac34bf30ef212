/*
 * Implements the "UIActionSheet" class: the runtime methods below read and write the public
 * members of ActionSheet, and the C++ wrappers at the end reach them through runtime sends.
 * "showInView:" calls build, which lays out a dimmed full-view sheet with a panel of buttons at
 * its bottom, then slides the panel up. A button's "_buttonClicked:" action tells the delegate of
 * the click and sends "dismissWithClickedButtonIndex:animated:". Dismissal slides the panel down,
 * removes the sheet and drops the panel and buttons, so isVisible turns false. The delegate is
 * told each step only when it answers the selector.
 */
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ViewSelectors.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>

namespace uikit {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// Selector names used by the wrappers and sends in this file, built once on first use by sels().
struct Selectors {
    Sel init { "initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:" };
    Sel addButton { "addButtonWithTitle:" }, buttonTitle { "buttonTitleAtIndex:" }, numberOfButtons { "numberOfButtons" };
    Sel cancelIndex { "cancelButtonIndex" }, setCancelIndex { "setCancelButtonIndex:" };
    Sel destructiveIndex { "destructiveButtonIndex" }, setDestructiveIndex { "setDestructiveButtonIndex:" };
    Sel style { "actionSheetStyle" }, setStyle { "setActionSheetStyle:" }, title { "title" }, setTitle { "setTitle:" };
    Sel delegate { "delegate" }, setDelegate { "setDelegate:" }, showInView { "showInView:" }, isVisible { "isVisible" };
    Sel dismiss { "dismissWithClickedButtonIndex:animated:" }, buttonClicked { "_buttonClicked:" };
    Sel clicked { "actionSheet:clickedButtonAtIndex:" }, willDismiss { "actionSheet:willDismissWithButtonIndex:" };
    Sel didDismiss { "actionSheet:didDismissWithButtonIndex:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// The single show listener; setActionSheetListener replaces it, and an empty std::function means
// nobody is told.
ActionSheetListener& listener()
{
    static ActionSheetListener* l = new ActionSheetListener; // lives as long as the process
    return *l;
}

// Unchecked downcast; every method registered on the class below receives an ActionSheet instance.
ActionSheet* A(Object* o) { return static_cast<ActionSheet*>(o); }
runtime::Class* actionSheetClass();

// The panel, 320 points wide:
//   14 padding | title 21 | 8 | button 44 | 8 | button 44 | ... | 8 + 8 | cancel 44 | 14 padding
// buttons 20 points in from either side.
constexpr Float kPadding = 14, kTitleHeight = 21, kGap = 8, kButtonHeight = 44, kSide = 20;

// Sends (sheet, index) to the delegate when the weak reference still holds it and it answers the
// selector; otherwise nothing happens.
void tell(ActionSheet* sheet, Sel what, std::int32_t index)
{
    Object* delegate = sheet->m_delegate.get();
    if (delegate && runtime::respondsToSelector(delegate, what))
        runtime::send<void>(delegate, what, static_cast<Object*>(sheet), index);
}

// Styles 1 and 2 pick black panels; Automatic, Default and any other number set through setStyle
// fall to the bluish default.
Ref<Color> panelColour(ActionSheetStyle style)
{
    switch (style) {
    case ActionSheetStyle::BlackTranslucent:
        return Color::white(0, 0.8f);
    case ActionSheetStyle::BlackOpaque:
        return Color::white(0, 1);
    default:
        return Color::make(0.16f, 0.2f, 0.28f, 0.95f);
    }
}

// Numbers buttons in the order they are added: destructive, the other titles, then cancel.
// Example: destructive "Delete", others {"A", "", "B"}, cancel "Cancel" gives Delete 0, A 1, B 2,
// Cancel 3, with the empty title skipped.
Object* init(Object* o, Sel, std::string title, Object* delegate, std::string cancel, std::string destructive, std::vector<std::string> others)
{
    // The frame starts empty; build sets the real one from the target view when the sheet is
    // shown.
    Object* made = runtime::send<Object*>(o, viewSelectors().initWithFrame, quartz::makeRect(0, 0, 0, 0));
    if (!made)
        return nullptr;
    ActionSheet* sheet = A(made);
    sheet->m_title = std::move(title);
    sheet->m_delegate = delegate;
    if (!destructive.empty())
        sheet->m_destructiveIndex = sheet->addButton(destructive);
    for (const std::string& other : others)
        if (!other.empty())
            sheet->addButton(other);
    if (!cancel.empty())
        sheet->m_cancelIndex = sheet->addButton(cancel);
    return made;
}

// Returns the new index, size minus one after the push. A sheet that is already shown draws the
// button only when build runs again.
std::int32_t addButton(Object* o, Sel, std::string title)
{
    A(o)->m_titles.push_back(std::move(title));
    return std::int32_t(A(o)->m_titles.size()) - 1;
}
// Out-of-range or negative indices answer an empty string rather than failing.
std::string buttonTitle(Object* o, Sel, std::int32_t i)
{
    return i >= 0 && std::size_t(i) < A(o)->m_titles.size() ? A(o)->m_titles[std::size_t(i)] : std::string();
}
std::int32_t numberOfButtons(Object* o, Sel) { return std::int32_t(A(o)->m_titles.size()); }
std::int32_t cancelIndex(Object* o, Sel) { return A(o)->m_cancelIndex; }
void setCancelIndex(Object* o, Sel, std::int32_t i) { A(o)->m_cancelIndex = i; }
std::int32_t destructiveIndex(Object* o, Sel) { return A(o)->m_destructiveIndex; }
void setDestructiveIndex(Object* o, Sel, std::int32_t i) { A(o)->m_destructiveIndex = i; }
std::int32_t style(Object* o, Sel) { return static_cast<std::int32_t>(A(o)->m_style); }
// The number is cast without a range check; panelColour copes with values outside the enum.
void setStyle(Object* o, Sel, std::int32_t s) { A(o)->m_style = static_cast<ActionSheetStyle>(s); }
std::string title(Object* o, Sel) { return A(o)->m_title; }
void setTitle(Object* o, Sel, std::string t) { A(o)->m_title = std::move(t); }
Object* delegate(Object* o, Sel) { return A(o)->m_delegate.get(); }
void setDelegate(Object* o, Sel, Object* d) { A(o)->m_delegate = d; }
bool isVisible(Object* o, Sel) { return A(o)->isVisible(); }

// Does nothing for a missing target, a target that is not a view, or a sheet already visible.
void showInView(Object* o, Sel, Object* target)
{
    ActionSheet* sheet = A(o);
    if (!target || !runtime::isKindOfClass(target, viewClass()) || sheet->isVisible())
        return;
    View* over = static_cast<View*>(target);
    sheet->build(over->bounds());
    over->addSubview(sheet);
    // The laid-out frame is kept, the panel is pushed down by its own height so it starts below
    // the view's bottom edge, and the animation brings it back to that frame.
    Rect rest = sheet->m_panel->frame();
    sheet->m_panel->setFrame(quartz::makeRect(rest.origin.x, rest.origin.y + rest.size.height, rest.size.width, rest.size.height));
    View::animate(kSheetDuration, 0, AnimationCurve::EaseOut, [&] { sheet->m_panel->setFrame(rest); });
    // The listener is told on every show, after the sheet is in place.
    if (listener())
        listener()(sheet->m_title, sheet->m_titles);
}

// A second dismissal while one is under way, or a dismissal of a hidden sheet, is ignored through
// m_dismissing and isVisible.
void dismiss(Object* o, Sel, std::int32_t index, bool animated)
{
    // Holds a reference so that removeFromSuperview in finish cannot free the sheet while the
    // closure still uses it.
    Ref<ActionSheet> sheet(A(o));
    if (!sheet->isVisible() || sheet->m_dismissing)
        return;
    sheet->m_dismissing = true;
    sheet->setUserInteractionEnabled(false); // one choice only
    tell(sheet.get(), sels().willDismiss, index);
    // Finish clears the panel, which makes isVisible false, and turns interaction back on so the
    // sheet can be shown again. It tells didDismiss last, when the sheet is already gone.
    auto finish = [sheet, index] {
        sheet->removeFromSuperview();
        sheet->m_panel = nullptr;
        sheet->m_buttons.clear();
        sheet->m_dismissing = false;
        sheet->setUserInteractionEnabled(true);
        tell(sheet.get(), sels().didDismiss, index);
    };
    if (!animated) {
        finish();
        return;
    }
    // Animated dismissal slides the panel down by its height, then runs finish in the completion.
    Rect at = sheet->m_panel->frame();
    View::animate(kSheetDuration, 0, AnimationCurve::EaseIn,
        [&] { sheet->m_panel->setFrame(quartz::makeRect(at.origin.x, at.origin.y + at.size.height, at.size.width, at.size.height)); },
        [finish](bool) { finish(); });
}

// Action of every sheet button. It finds the sender's index by its position in m_buttons, which is
// kept by button index.
void buttonClicked(Object* o, Sel, Object* button)
{
    Ref<ActionSheet> sheet(A(o));
    // Unknown senders and clicks during a dismissal are dropped, so each sheet yields one choice.
    auto it = std::find_if(sheet->m_buttons.begin(), sheet->m_buttons.end(), [&](const Ref<Button>& b) { return b.get() == button; });
    if (it == sheet->m_buttons.end() || sheet->m_dismissing)
        return;
    std::int32_t index = std::int32_t(it - sheet->m_buttons.begin());
    tell(sheet.get(), sels().clicked, index);
    // Sent through the runtime so a replaced dismiss method is used. The delegate hears clicked,
    // then willDismiss, then didDismiss later.
    runtime::send<void>(sheet.get(), sels().dismiss, index, true);
}

// The sheet's own touches (on the dimmed screen or between buttons) are swallowed.
void swallow(Object*, Sel, Object*, Object*) { }

runtime::Class* actionSheetClass()
{
    // The comma expression makes sure "UIView" is registered before the subclass is built. The
    // function-local static registers the class once, whichever of make or g_registered gets there
    // first.
    static runtime::Class* cls = (viewClass(), runtime::ClassBuilder("UIActionSheet", "UIView"))
                                     .instancesOf<ActionSheet>()
                                     .method("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:", &init)
                                     .method("addButtonWithTitle:", &addButton)
                                     .method("buttonTitleAtIndex:", &buttonTitle)
                                     .method("numberOfButtons", &numberOfButtons)
                                     .method("cancelButtonIndex", &cancelIndex)
                                     .method("setCancelButtonIndex:", &setCancelIndex)
                                     .method("destructiveButtonIndex", &destructiveIndex)
                                     .method("setDestructiveButtonIndex:", &setDestructiveIndex)
                                     .method("actionSheetStyle", &style)
                                     .method("setActionSheetStyle:", &setStyle)
                                     .method("title", &title)
                                     .method("setTitle:", &setTitle)
                                     .method("delegate", &delegate)
                                     .method("setDelegate:", &setDelegate)
                                     .method("showInView:", &showInView)
                                     .method("isVisible", &isVisible)
                                     .method("dismissWithClickedButtonIndex:animated:", &dismiss)
                                     .method("_buttonClicked:", &buttonClicked)
                                     .method("touchesBegan:withEvent:", &swallow)
                                     .method("touchesMoved:withEvent:", &swallow)
                                     .method("touchesEnded:withEvent:", &swallow)
                                     .method("touchesCancelled:withEvent:", &swallow)
                                     .registerClass();
    return cls;
}

// Registers the class during static initialisation, so the class name resolves before any sheet is
// made.
[[maybe_unused]] const bool g_registered = actionSheetClass() != nullptr;

} // namespace

void setActionSheetListener(ActionSheetListener l) { listener() = std::move(l); }

ActionSheet::~ActionSheet() = default;

// Allocates an instance of the registered class and runs the runtime initialiser. A null result
// from init becomes an empty Ref.
Ref<ActionSheet> ActionSheet::make(const std::string& title, Object* delegate, const std::string& cancel, const std::string& destructive,
    const std::vector<std::string>& others)
{
    Ref<Object> fresh = runtime::alloc(actionSheetClass());
    return Ref<ActionSheet>(A(runtime::send<Object*>(fresh.get(), sels().init, title, delegate, cancel, destructive, others)));
}

std::int32_t ActionSheet::addButton(const std::string& title) { return runtime::send<std::int32_t>(this, sels().addButton, title); }
void ActionSheet::showInView(View* v) { runtime::send<void>(this, sels().showInView, v); }

// Answers null for out-of-range indices and after dismissal, when m_buttons has been cleared.
Button* ActionSheet::buttonView(std::int32_t index) const
{
    return index >= 0 && std::size_t(index) < m_buttons.size() ? m_buttons[std::size_t(index)].get() : nullptr;
}

// Rebuilds everything on each show: the sheet covers the target's bounds, and any previous panel,
// title and buttons are removed first.
void ActionSheet::build(Rect over)
{
    setFrame(over);
    setBackgroundColor(Color::white(0, 0.4f).get()); // the screen behind, dimmed
    // Iterates a copy because each removal changes the subviews list.
    for (const auto& old : std::vector<Ref<View>>(subviews()))
        old->removeFromSuperview();
    m_buttons.clear();

    const Float width = over.size.width;
    const std::size_t count = m_titles.size();
    // A cancel index outside the titles counts as no cancel button, both for the extra gap and for
    // the ordering below.
    const bool hasCancel = m_cancelIndex >= 0 && std::size_t(m_cancelIndex) < count;
    // Example: title "Pick", three buttons, cancel index 2 gives 28 + 132 + 16 = 176, plus 29 for
    // the title and 8 for the cancel gap, 213 points. On a 480-point view the panel starts at y
    // 267.
    Float height = 2 * kPadding + Float(count) * kButtonHeight + Float(count > 0 ? count - 1 : 0) * kGap;
    if (!m_title.empty())
        height += kTitleHeight + kGap;
    if (hasCancel && count > 1)
        height += kGap;
    // The panel sits flush with the view's bottom edge and spans its full width.
    m_panel = View::make(quartz::makeRect(0, over.size.height - height, width, height));
    m_panel->setBackgroundColor(panelColour(m_style).get());
    addSubview(m_panel.get());

    Float y = kPadding;
    if (!m_title.empty()) {
        Ref<Label> label = Label::make(quartz::makeRect(kSide, y, width - 2 * kSide, kTitleHeight));
        label->setText(m_title);
        label->setFont(Font::systemFont(13).get());
        label->setTextColor(Color::white(0.8f, 1).get());
        label->setTextAlignment(1);
        label->setBackgroundColor(Color::clearColor());
        label->setUserInteractionEnabled(false);
        m_panel->addSubview(label.get());
        y += kTitleHeight + kGap;
    }
    // Index order, the cancel button held back for the bottom.
    std::vector<std::int32_t> order;
    // With the earlier example y runs 14 (title), 43, 95, then 155 for cancel after the extra 8,
    // which ends at 199, leaving 14 of padding.
    for (std::size_t i = 0; i < count; ++i)
        if (std::int32_t(i) != m_cancelIndex)
            order.push_back(std::int32_t(i));
    if (hasCancel)
        order.push_back(m_cancelIndex);
    // Sized to the title count so each button is stored at its own index, whatever its drawing
    // position.
    m_buttons.assign(count, nullptr);
    for (std::int32_t index : order) {
        // The extra gap is added only when cancel is not the sole button, matching the height
        // computed above.
        if (index == m_cancelIndex && count > 1)
            y += kGap;
        Ref<Button> button = Button::make(quartz::makeRect(kSide, y, width - 2 * kSide, kButtonHeight), m_titles[std::size_t(index)]);
        const bool destructive = index == m_destructiveIndex, cancel = index == m_cancelIndex;
        button->setBackgroundColor(destructive ? Color::make(0.78f, 0.13f, 0.12f, 1).get()
                : cancel                       ? Color::white(0.2f, 1).get()
                                               : Color::white(0.92f, 1).get());
        button->titleLabel()->setTextColor(destructive || cancel ? Color::whiteColor() : Color::white(0.1f, 1).get());
        button->addTarget(this, sels().buttonClicked);
        m_panel->addSubview(button.get());
        // buttonClicked and buttonView rely on this index slot, not on the drawing order.
        m_buttons[std::size_t(index)] = button;
        y += kButtonHeight + kGap;
    }
}

} // namespace uikit
