#pragma once
// "PSListItemsController" (PSListController): the page of one setting's choices, opened from a
// choice link. Its rows are a heading (the link's "staticTextMessage" as footer) and one choice
// row per title of the link, in order, so a link with N choices gives N + 1 rows; the choice whose
// value the link's getter answers carries a check mark. Tapping a choice stores its value through
// the link's setter and moves the mark. "specifier" answers the link, so the page's name is the
// link's name.
//
// Registered: "specifiers" (built on first demand), the list's "tableView:cellForRowAtIndexPath:"
// and "tableView:didSelectRowAtIndexPath:".

#include "platform/runtime/Class.h"

namespace preferences {

// Accessory type of the chosen row (the phone's check mark).
inline constexpr std::int32_t kAccessoryCheckmark = 3;

runtime::Class* listItemsControllerClass(); // "PSListItemsController"

} // namespace preferences
