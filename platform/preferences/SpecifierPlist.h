#pragma once
// Row lists: a property list in the Settings application's form, a dictionary whose "items" is an
// array of rows and whose "title" names the page:
//
//   { title = "Track"; items = (
//       { cell = PSGroupCell; label = "Thumb"; footerText = "..."; },
//       { cell = PSSwitchCell; label = "Curved row"; key = kIconsShouldCurve;
//         defaults = com.qx.ombrel; default = <true/>; },
//       { cell = PSLinkListCell; label = "Theme"; detail = PSListItemsController; key = kTrackTheme;
//         defaults = com.qx.ombrel; validValues = (...); validTitles = (...); },
//       { cell = PSLinkCell; label = "Apps"; detail = kAppsListController; },
//       { cell = PSButtonCell; label = "Report a Bug"; action = "openEmail:"; } ); }
//
// Every entry of a row is kept as one of its properties. "cell" names the kind; "label" the title;
// "detail" the page class a link opens; "action" the button's selector; "get" / "set" a getter and
// setter of the target's other than the standard ones, which rows with a value get by default;
// "validValues" / "validTitles" the choices, or "valuesDataSource" / "titlesDataSource" selectors
// the target answers them from (std::vector<Value>(Object* row), std::vector<std::string>(Object* row)).

#include "platform/foundation/Value.h"
#include "platform/preferences/Specifier.h"
#include <string>
#include <vector>

namespace preferences {

struct RowList {
    std::string title;
    std::vector<runtime::Ref<Specifier>> rows;
    // Rows left out, each with why (an unknown kind, a link to a class that is not there); the
    // others are kept.
    std::vector<std::string> skipped;
    std::string error; // the list as a whole could not be read: no rows
};

RowList rowsFromPropertyList(const foundation::Value&, runtime::Object* target);
// The row list "<name>.plist" in a bundle folder (a device path).
RowList loadRowList(const std::string& bundlePath, const std::string& name, runtime::Object* target);

} // namespace preferences
