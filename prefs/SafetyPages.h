#pragma once
// What the pages show of safe mode: the rows of "Privacy & Safety" (`PrivacySafetyListController`,
// ListPages.h, rows from "PrivacySafety.plist", linked from the root page) that depend on it, and
// the banner the root page shows above its own rows.
//
// The row list holds the page's groups; the page puts rows that depend on the device's state after
// the group row whose id names them (`kSafeModeGroupId`: whether safe mode is on, and the row that
// leaves it). More groups go into the row list as they come.
//
// Leaving safe mode ("leaveSafeMode:", on either page) stores `kSafeModeLeft` in the settings file:
// the file written after the last crash is what lets the library's next load install everything.

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Selector.h"
#include <vector>

namespace ombrel::prefs {

inline constexpr const char* kSafeModeGroupId = "SafeMode";

// While the phone is in safe mode: the banner (a group whose footer says what happened), the bug
// report's button and the row that leaves safe mode, each with `page` as target; otherwise none.
std::vector<runtime::Ref<runtime::Object>> safeModeBanner(runtime::Object* page);

// After the settings loader replaced a damaged settings file by the defaults (settings/KeptCopies.h):
// a banner saying so, what was wrong and where the copy is, and "Dismiss", until the person
// dismisses it ("dismissSettingsReset:" stores the copy's name as `kSettingsResetSeen`); then none
// until the next reset.
std::vector<runtime::Ref<runtime::Object>> settingsResetBanner(runtime::Object* page);
void dismissSettingsReset(runtime::Object* page, runtime::Sel, runtime::Object* row);

// The action of the rows that leave safe mode: stores the key (a refusal is reported and the file
// kept), then the page, and the pane's page it was opened from, ask for their rows again.
void leaveSafeMode(runtime::Object* page, runtime::Sel, runtime::Object* row);

// The page's rows with the safe-mode rows put after the group row whose id is kSafeModeGroupId.
std::vector<runtime::Ref<runtime::Object>> withSafeModeRows(runtime::Object* page, std::vector<runtime::Ref<runtime::Object>> rows);

} // namespace ombrel::prefs
