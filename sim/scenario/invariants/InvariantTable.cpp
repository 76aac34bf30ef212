// The table of the lock screen's invariants. Each row is defined in the file of its family; its
// place here is its place among the invariants of its moment, which are checked in this order
// (the first that fails is reported).
#include "sim/scenario/invariants/Invariant.h"

namespace ombrel::sim {

// The trace, event by event (UnlockInvariants.cpp, CrashInvariants.cpp).
extern const Invariant kPasscodeInvariant, kLaunchInvariant, kCrashInvariant, kPanelActionsInvariant, kQuickActionsInvariant,
    kLockedActionsInvariant;
// After every step (NoteInvariants.cpp, LookInvariants.cpp, SettingsInvariant.cpp).
extern const Invariant kQuickNoteInvariant, kNotesStoreInvariant, kStatusBarInvariant, kLockBadgeInvariant, kSettingsInvariant;
// On `check` lines and restarts (LockCycleInvariants.cpp, UnlockableInvariant.cpp).
extern const Invariant kSettledInvariant, kUnlockableInvariant, kRelockedInvariant, kParkedInvariant, kRestartedInvariant;
// From outside the child (CrashInvariants.cpp).
extern const Invariant kLeaksInvariant;

const std::vector<Invariant>& invariantTable()
{
    static const std::vector<Invariant> table {
        kPasscodeInvariant,
        kLaunchInvariant,
        kCrashInvariant,
        kPanelActionsInvariant,
        kQuickActionsInvariant,
        kLockedActionsInvariant,
        kQuickNoteInvariant,
        kNotesStoreInvariant,
        kStatusBarInvariant,
        kLockBadgeInvariant,
        kSettingsInvariant,
        kSettledInvariant,
        kUnlockableInvariant,
        kRelockedInvariant,
        kParkedInvariant,
        kRestartedInvariant,
        kLeaksInvariant,
    };
    return table;
}

const Invariant* findInvariant(int number)
{
    for (const Invariant& invariant : invariantTable())
        if (invariant.number == number)
            return &invariant;
    return nullptr;
}

const char* momentText(InvariantMoment moment)
{
    switch (moment) {
    case InvariantMoment::Event: return "each trace event";
    case InvariantMoment::Step: return "after every step";
    case InvariantMoment::Settled: return "check settled";
    case InvariantMoment::Unlockable: return "check unlockable";
    case InvariantMoment::Relocked: return "check relocked";
    case InvariantMoment::Restarted: return "a SpringBoard started again";
    case InvariantMoment::Child: return "by the fuzzer";
    }
    return "?";
}

} // namespace ombrel::sim
