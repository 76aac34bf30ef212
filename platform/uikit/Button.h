#pragma once
// "UIButton": a titled area that sends its action when a finger is lifted inside it. Only what the
// sheets need: one title (for every control state), a background colour, a title colour, and
// targets for "touch up inside".
//
// Registered (exact C++ types): "setTitle:forState:" void(std::string, std::uint32_t),
// "titleForState:" std::string(std::uint32_t), "titleLabel" Object*(), "isHighlighted" bool(),
// "addTarget:action:forControlEvents:" void(Object*, Sel, std::uint32_t); the action is
// void(Object* sender). While the finger is down inside it the button is highlighted and drawn
// darker (its alpha at kHighlightAlpha).
//
// Targets are weak, as on the phone.

#include "platform/uikit/Control.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/View.h"
#include "platform/runtime/Selector.h"
#include <cstdint>
#include <string>

namespace uikit {

inline constexpr Float kHighlightAlpha = 0.6f;

class Button : public View {
public:
    static runtime::Ref<Button> make(Rect frame, const std::string& title);

    std::string title() const;
    void setTitle(const std::string&);
    Label* titleLabel() const { return m_titleLabel.get(); }
    bool isHighlighted() const { return m_highlighted; }
    void addTarget(runtime::Object* target, runtime::Sel action);

    // Behind the registered implementations.
    runtime::Ref<Label> m_titleLabel;
    ControlTargets m_targets;
    bool m_highlighted = false;
    void setHighlighted(bool);
    void sendActions();

protected:
    ~Button() override;
};

} // namespace uikit
