#pragma once
// Reading a Settings page as it is shown, whatever class it is: a list page's rows come with their
// kinds, keys and values; a page that draws its own list gives the titles, details and check marks
// of its cells.

#include "host/settings/SettingsApp.h"
#include "platform/uikit/TableView.h"
#include <optional>
#include <string>

namespace host {

std::string pageTitle(runtime::Object* page);
// The page's list view: a list page's own, else the first list in its view.
uikit::TableView* pageTable(runtime::Object* page);
SettingsPage describePage(runtime::Object* page);

struct RowPlace {
    runtime::Ref<uikit::TableView> table;
    std::int32_t section = 0, row = 0;
    std::string kind;
    runtime::Ref<uikit::TableViewCell> cell; // once on screen
};
// The first row of that title on the page. For a slider, also the untitled slider right under a
// row of that title (its label, as the page shows it).
std::optional<RowPlace> findRow(runtime::Object* page, const std::string& title, bool slider = false);

// A row cell's control (switch, slider, field); nothing for a plain row.
uikit::View* controlOf(uikit::View* cell);

} // namespace host
