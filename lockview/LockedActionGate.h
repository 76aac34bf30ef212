#pragma once
// The one door every action on the locked screen goes through (`settings/LockedActions.h` names
// them): the allowed-while-locked policy in the settings file decides, at the moment of asking,
// whether the action runs now, is held until the right passcode, or is refused.
//
//   allow          actionRan {action}                       runs now
//   ask, passcode  actionAsked {action}, unlock requested   held; the keypad comes up
//                  right passcode: actionRan {action, asked} the held action runs once, then the
//                                                            unlock goes on as the host does it
//                  keypad dismissed, new lock screen:        dropped, never run
//   ask, none set  as allow: there is nobody to ask
//   refuse         actionRefused {action}                    nothing happens
//
// The events go to the phone's log (foundation's event log), which the host's trace records.

#include <functional>
#include <string>

namespace ombrel {

enum class GateAnswer { RunNow, Held, Refused };

// Decides for `action`; on RunNow the caller runs it itself (the event is already logged).
// `later` is what runs after the right passcode when the policy asks first.
GateAnswer askLockedAction(const std::string& action, std::function<void()> later);

// askLockedAction with one function for now and later.
void runLockedAction(const std::string& action, const std::function<void()>& perform);

// The right passcode was entered: the held action, if any, runs once.
void runHeldAction();
// The keypad went away without it, or a new lock screen came: the held action is forgotten.
void dropHeldAction();

} // namespace ombrel
