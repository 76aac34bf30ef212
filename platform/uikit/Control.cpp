/*
 * Keeps a control's weak targets and sends them its action. A registration without the wanted
 * event bit is dropped, and a target that has been destroyed is skipped.
 */
#include "platform/uikit/Control.h"
#include "platform/runtime/Send.h"

namespace uikit {

void ControlTargets::add(runtime::Object* target, runtime::Sel action, std::uint32_t events, std::uint32_t wanted)
{
    if (target && action && (events & wanted))
        m_targets.push_back({ target, action });
}

void ControlTargets::send(runtime::Object* sender) const
{
    const std::vector<Target> targets = m_targets;
    for (const Target& t : targets)
        if (runtime::Object* target = t.target.get())
            runtime::send<void>(target, t.action, sender);
}

} // namespace uikit
