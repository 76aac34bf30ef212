#pragma once
// What the phone's controls (UIButton, UISlider, UISwitch, UITextField) share: the control states and events a target is
// registered for, and the weak target list whose actions a control sends.
//
// An action is void(Object* sender), sent through the runtime; targets are weak, as on the phone,
// so a control never keeps its target alive and never calls one that has gone.

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Selector.h"
#include <cstdint>
#include <vector>

namespace uikit {

inline constexpr std::uint32_t UIControlStateNormal = 0;
inline constexpr std::uint32_t UIControlEventTouchUpInside = 1u << 6;
inline constexpr std::uint32_t UIControlEventValueChanged = 1u << 12;
inline constexpr std::uint32_t UIControlEventEditingDidBegin = 1u << 16;
inline constexpr std::uint32_t UIControlEventEditingChanged = 1u << 17;
inline constexpr std::uint32_t UIControlEventEditingDidEnd = 1u << 18;
inline constexpr std::uint32_t UIControlEventEditingDidEndOnExit = 1u << 19;

class ControlTargets {
public:
    // Kept when `events` holds `wanted`; a target or action of nothing is ignored.
    void add(runtime::Object* target, runtime::Sel action, std::uint32_t events, std::uint32_t wanted);
    // Sends each live target its action with `sender`. An action may add targets or release the
    // sender: the caller keeps the sender alive, and the list is copied first.
    void send(runtime::Object* sender) const;
    bool empty() const { return m_targets.empty(); }

private:
    struct Target {
        runtime::WeakRef<runtime::Object> target;
        runtime::Sel action;
    };
    std::vector<Target> m_targets;
};

} // namespace uikit
