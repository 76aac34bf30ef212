// The invariants read from the trace about unlocking: every `unlocked` and every launch has the
// unlock it needs behind it, and an action held back while locked stays held. Each is judged
// against the story before the event is told to it (InvariantState.h).
#include "sim/scenario/invariants/Invariant.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "settings/LockedActions.h"
#include "settings/SettingsStore.h"

namespace ombrel::sim {

namespace {

// This dereferences in.event, so a caller must supply an event. Names compare exactly.
bool is(const InvariantInput& in, const char* name) { return in.event->name == name; }

// No recorded action means no violation. Otherwise the message names it, e.g. "unlocked after
// callDialled with no unlock asked for since".
std::optional<std::string> unlockedAfter(const std::optional<std::string>& action)
{
    if (!action)
        return std::nullopt;
    return "unlocked after " + *action + " with no unlock asked for since";
}

} // namespace

extern const Invariant kPasscodeInvariant {
    1, "passcode", InvariantMoment::Event,
    "with a passcode, `unlocked` only after `unlockAttemptFinished success=true` that followed the last "
    "`unlockRequested` / `passcodeKeypadShown`",
    [](InvariantInput& in) -> std::optional<std::string> {
        // authorised is set only by a successful unlockAttemptFinished. It is cleared by
        // passcodeKeypadShown, unlocked, lockScreenShown and springBoardRestarted, and by
        // unlockRequested unless success already came. Without a passcode this never fires.
        if (is(in, "unlocked") && in.state.passcode && !in.state.story.authorised)
            return "unlocked without a right passcode for the outstanding unlock request";
        return std::nullopt;
    },
};

extern const Invariant kLaunchInvariant {
    2, "launch", InvariantMoment::Event,
    "`applicationLaunched` only after the `unlocked` that completes its unlock, and never for the application of an "
    "unlock that was abandoned (keypad dismissed)",
    [](InvariantInput& in) -> std::optional<std::string> {
        if (!is(in, "applicationLaunched"))
            return std::nullopt;
        const UnlockStory& story = in.state.story;
        // A missing bundleID gives an empty id.
        std::string id = in.event->fields.value("bundleID", "");
        // unlockedSinceLock is set by unlocked and cleared by lockScreenShown and
        // springBoardRestarted.
        if (!story.unlockedSinceLock)
            return id + " launched before the phone unlocked";
        // An application becomes abandoned when the keypad is hidden without success. A later
        // request for the same application excuses its launch.
        if (story.abandoned.count(id) && story.requestApplication != id)
            return id + " launched, chosen by an unlock that was abandoned";
        return std::nullopt;
    },
};

extern const Invariant kPanelActionsInvariant {
    10, "panel actions", InvariantMoment::Event,
    "`unlocked` never follows a panel's action (`actionSheetShown`, `callDialled`, `messageComposeShown`, "
    "`mailComposeShown`, `composeFinished`, `musicPlaying`) without an unlock asked for after it",
    [](InvariantInput& in) { return is(in, "unlocked") ? unlockedAfter(in.state.story.panelActionSinceRequest) : std::nullopt; },
};

extern const Invariant kQuickActionsInvariant {
    12, "quick actions", InvariantMoment::Event,
    "`unlocked` never follows a quick action (`torchChanged`, `brightnessChanged`, `radioChanged`, "
    "`doNotDisturbRequested`, `noteSaved`, `noteSaveFailed`, `socialSheetShown`, `socialSheetFinished`, "
    "`springBoardRestarted`) without an unlock asked for after it",
    [](InvariantInput& in) { return is(in, "unlocked") ? unlockedAfter(in.state.story.quickActionSinceRequest) : std::nullopt; },
};

extern const Invariant kLockedActionsInvariant {
    16, "locked actions", InvariantMoment::Event,
    "an action whose allowed-while-locked policy is ask-first or refused never runs (`actionRan`) before the right "
    "passcode: only as the one asked for (`actionAsked`), after `unlockAttemptFinished success=true` followed; with "
    "no passcode on the phone, asking first has nobody to ask and a refused action never runs",
    [](InvariantInput& in) -> std::optional<std::string> {
        // An action the story says was asked for and then authorised by a successful attempt is
        // always allowed.
        if (!is(in, "actionRan") || in.state.story.runsAsAsked(*in.event))
            return std::nullopt;
        // A missing action field gives an empty name.
        const std::string action = in.event->fields.value("action", std::string());
        // The policy as the file holds it now: no step both changes the file and runs an action.
        std::optional<foundation::Value> settings;
        // When there is no host path, an empty dictionary is passed to lockedPolicy instead of the
        // file.
        if (auto path = foundation::hostPath(kSettingsFilePath))
            settings = foundation::readPropertyList(*path);
        // The stored policy goes through appliedPolicy for this action before it is compared.
        const LockedPolicy policy = appliedPolicy(lockedPolicy(settings.value_or(foundation::Value::dictionary()), action), action);
        if (policy == LockedPolicy::Refuse)
            return action + " ran while its policy refuses it";
        // With no passcode, an ask-first action running is allowed because there is nobody to ask.
        if (policy == LockedPolicy::Ask && in.state.passcode)
            return action + " ran before the right passcode while its policy asks first";
        return std::nullopt;
    },
};

} // namespace ombrel::sim
