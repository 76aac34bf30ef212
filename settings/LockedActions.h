#pragma once
// What a person who does not know the passcode may do on the locked screen: every action the lock
// screen offers such a person, by a name of its own, and the allowed-while-locked policy the
// settings file keeps for each under one dictionary key outside the default table
// (`kAllowWhenLocked`: action name -> "allow", "ask" or "refuse").
//
// The key is read leniently, so a file written before it existed changes nothing: a missing key, a
// value that is not a dictionary, an entry that is not a string or names no policy all mean
// "allow"; entries for names no action has are ignored (and kept in the file).

#include "platform/foundation/Value.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel {

inline constexpr const char* kLockedPolicyKey = "kAllowWhenLocked";
// A Boolean outside the default table, off when missing: while the thumb is over a target that will
// ask for the passcode, the target shows a lock badge (`asksForPasscode` decides).
inline constexpr const char* kLockBadgesKey = "kLockBadges";

enum class LockedPolicy {
    Allow,  // runs at once, as it always did
    Ask,    // with a passcode set, the keypad comes up; it runs once after the right passcode
    Refuse, // nothing happens (the trace says actionRefused)
};

struct LockedAction {
    const char* name;  // as stored in the policy dictionary and traced
    const char* title; // as the settings pane and `ombrel audit` show it
};

// Every action in a stable order: the camera, the quick actions (by their widget codes), the two
// side panels and what the contacts and playlists panels start, the row and folder applications.
const std::vector<LockedAction>& lockedActions();
const LockedAction* findLockedAction(std::string_view name);

const char* policyWord(LockedPolicy);
std::optional<LockedPolicy> policyFromWord(std::string_view);

// The policy of one action in a settings dictionary (any value; see above for what means allow).
LockedPolicy lockedPolicy(const foundation::Value& settings, std::string_view action);

// The policy as the door applies it: the row's applications open only after their own unlock, so
// they ask for the passcode already and asking first adds nothing (it is applied as allow).
LockedPolicy appliedPolicy(LockedPolicy policy, std::string_view action);

// Whether starting `action` now would ask for the passcode: never without one or when refused; the
// row's and the folder's applications (`apps`) always, as they open after the unlock; any other
// action when it is asked first.
bool asksForPasscode(const foundation::Value& settings, std::string_view action, bool passcodeSet);

} // namespace ombrel
