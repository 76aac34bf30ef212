#pragma once
// "UIActionSheet": a choice of buttons rising from the bottom of a view, over a dimmed screen.
//
// Registered (exact C++ types; an empty text stands for no title / no button):
//   "initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:"
//       Object*(std::string, Object*, std::string, std::string, std::vector<std::string>)
//   "addButtonWithTitle:" std::int32_t(std::string): the new button's index
//   "buttonTitleAtIndex:" std::string(std::int32_t)   "numberOfButtons" std::int32_t()
//   "cancelButtonIndex" / "setCancelButtonIndex:", "destructiveButtonIndex" /
//   "setDestructiveButtonIndex:" std::int32_t (-1: none)
//   "actionSheetStyle" / "setActionSheetStyle:" std::int32_t   "title" / "setTitle:" std::string
//   "delegate" / "setDelegate:" Object*   "showInView:" void(Object*)   "isVisible" bool()
//   "dismissWithClickedButtonIndex:animated:" void(std::int32_t, bool)
// Sent to the delegate (when it answers): "actionSheet:clickedButtonAtIndex:",
// "actionSheet:willDismissWithButtonIndex:", "actionSheet:didDismissWithButtonIndex:"
// void(Object* sheet, std::int32_t index).
//
// Buttons are numbered as made: from the initialiser the destructive button first, then the other
// buttons, then the cancel button; "addButtonWithTitle:" appends. They are drawn top to bottom in
// that order, except that the cancel button is drawn last, a little apart. The destructive button
// is red, the cancel button dark, the others light. A finger lifted on a button tells the delegate
// its index and takes the sheet away (kSheetDuration); a touch anywhere else on the sheet does
// nothing, as on the phone.
//
// "showInView:" lays the sheet over the whole of that view, as its front subview; the panel of
// buttons slides up from the bottom edge. The view then owns the sheet until it is taken away.
// The delegate is weak.

#include "platform/uikit/Button.h"
#include "platform/uikit/View.h"
#include <functional>
#include <string>
#include <vector>

namespace uikit {

enum class ActionSheetStyle : std::int32_t { Automatic = -1, Default = 0, BlackTranslucent = 2, BlackOpaque = 1 };

inline constexpr double kSheetDuration = 0.3;

class ActionSheet : public View {
public:
    static runtime::Ref<ActionSheet> make(const std::string& title, runtime::Object* delegate, const std::string& cancel,
        const std::string& destructive, const std::vector<std::string>& others);

    std::int32_t addButton(const std::string& title);
    const std::vector<std::string>& buttonTitles() const { return m_titles; }
    std::int32_t cancelButtonIndex() const { return m_cancelIndex; }
    void showInView(View*);
    bool isVisible() const { return m_panel != nullptr && superview() != nullptr; }
    // The button drawn for an index while the sheet is shown; nothing otherwise.
    Button* buttonView(std::int32_t index) const;
    View* panel() const { return m_panel.get(); }

    // Behind the registered implementations.
    std::string m_title;
    runtime::WeakRef<runtime::Object> m_delegate;
    std::vector<std::string> m_titles;
    std::int32_t m_cancelIndex = -1, m_destructiveIndex = -1;
    ActionSheetStyle m_style = ActionSheetStyle::Automatic;
    runtime::Ref<View> m_panel;
    std::vector<runtime::Ref<Button>> m_buttons; // by index
    bool m_dismissing = false;
    void build(Rect over);

protected:
    ~ActionSheet() override;
};

// Told whenever a sheet is shown: its title and its button titles by index. One listener (the
// host's event trace); nothing to clear it.
using ActionSheetListener = std::function<void(const std::string& title, const std::vector<std::string>& buttons)>;
void setActionSheetListener(ActionSheetListener);

} // namespace uikit
