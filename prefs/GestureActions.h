#pragma once
// The gesture rows' choices. A gesture stores a code, a 1-based position in the widget list that
// the lock screen builds from `kWidgets`["enabled"] (leaving out "fb", "tweet" and "dnd" below
// 6.0), so the pane offers, for each position the lock screen would keep bound on this firmware,
// the action found there. The lock screen drops codes 3 to 5 below 6.0, and so does the pane.
//
// With no widget list stored, binding a gesture stores the standard one, whose positions match
// those rules: the torch first (code 1, dropped on a phone without a flash), Facebook, Twitter and
// Do Not Disturb at 3 to 5 (codes that need 6.0).

#include "platform/foundation/Value.h"
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::prefs {

// The widget codes in the standard order.
const std::vector<std::string>& standardWidgets();
// The name a person reads for a widget code; the code itself for one the table does not know.
std::string widgetTitle(std::string_view code);

// The widget list stored in a settings dictionary (its kWidgets "enabled" strings, in order), or
// nothing when there is none to use.
std::vector<std::string> storedWidgets(const foundation::Value& settings);

struct GestureChoices {
    std::vector<std::string> values; // "0" (none), then the codes
    std::vector<std::string> titles; // "None", then the actions
};
// The choices for a gesture on a firmware: the list the lock screen builds from `widgets`
// (standardWidgets() when empty), each position it keeps bound.
GestureChoices gestureChoices(const std::vector<std::string>& widgets, double systemVersion);

} // namespace ombrel::prefs
