#include "lockview/LockedActionGate.h"

#include "core/ProcessState.h"
#include "core/Services.h"
#include "core/SystemSelectors.h"
#include "lockview/OmbrelView.h"
#include "platform/foundation/EventLog.h"
#include "settings/LockedActions.h"
#include "settings/SettingsStore.h"

namespace ombrel {

GateAnswer askLockedAction(const std::string& action, std::function<void()> later)
{
    const LockedPolicy policy = appliedPolicy(lockedPolicy(loadSettings(), action), action);
    if (policy == LockedPolicy::Refuse) {
        foundation::logEvent("actionRefused", { { "action", action } });
        return GateAnswer::Refused;
    }
    if (policy == LockedPolicy::Ask && services::isDeviceLocked()) {
        ProcessState& state = processState();
        // One action waits at a time: the latest asked is the one the person meant.
        state.heldAction = action;
        state.heldPerform = std::move(later);
        foundation::logEvent("actionAsked", { { "action", action } });
        services::unlockWithSound(services::playLockSound());
        return GateAnswer::Held;
    }
    foundation::logEvent("actionRan", { { "action", action } });
    return GateAnswer::RunNow;
}

void runLockedAction(const std::string& action, const std::function<void()>& perform)
{
    if (askLockedAction(action, perform) == GateAnswer::RunNow)
        perform();
}

void runHeldAction()
{
    ProcessState& state = processState();
    if (!state.heldPerform)
        return;
    // Taken out first: the action may lock, unlock or ask again.
    std::function<void()> perform = std::move(state.heldPerform);
    std::string action = std::move(state.heldAction);
    state.heldPerform = nullptr;
    state.heldAction.clear();
    foundation::logEvent("actionRan", { { "action", action }, { "asked", "yes" } });
    perform();
}

namespace {

// The door as the plug-ins reach it, by a message to the lock view (they never link the library).
void runLockedActionImp(runtime::Object*, runtime::Sel, std::string action, std::function<void()> perform)
{
    runLockedAction(action, perform);
}

} // namespace

void OmbrelView::addLockedActionMethods(runtime::ClassBuilder& builder)
{
    builder.method(lockViewSelectors().runLockedAction.name(), &runLockedActionImp);
}

void dropHeldAction()
{
    ProcessState& state = processState();
    state.heldPerform = nullptr;
    state.heldAction.clear();
}

} // namespace ombrel
