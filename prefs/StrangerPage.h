#pragma once
// "Locked Screen Access" (kStrangerActionsListController): what a person who does not know the
// passcode can do on the locked screen, and the allowed-while-locked policy of each action.
//
//   one group per entry of the audit (settings/StrangerAudit.h), worked out afresh when the page
//   opens: its title, a footer saying what it shows or changes, how it is reached and what turns
//   it off, and a row showing its policy ("Allowed", "Ask First", "Refused")
//   "Allow When Locked": every action with its choices (the row list kStrangerActions.plist),
//   stored as one entry of the policy dictionary (kAllowWhenLocked), the file read afresh

namespace ombrel::prefs {

// Registers the class; false when the Settings application's list class is missing.
bool registerStrangerPage();

} // namespace ombrel::prefs
