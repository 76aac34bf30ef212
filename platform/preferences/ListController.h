#pragma once
// "PSListController" (UIViewController): a settings page, a grouped list of rows (specifiers). A
// group heading row starts a section (its name the header, its "footerText" the footer); the rows
// after it are the section's. Rows before the first heading form a section without a header.
//
// Registered (exact C++ types):
//   "init", "initForContentSize:" Object*(Size) (the size is the page's; ignored here)
//   "specifiers" std::vector<runtime::Ref<runtime::Object>>(): the kept rows ("_specifiers"); a
//       page class replaces it to build its rows on first demand
//   "setSpecifiers:" void(std::vector<runtime::Ref<runtime::Object>>)
//   "loadSpecifiersFromPlistName:target:" std::vector<Ref<Object>>(std::string, Object*): the rows
//       of the row list of that name in the page's bundle (SpecifierPlist.h); a list that cannot be
//       read gives none, and why is kept as the page's "loadError"
//   "specifier" / "setSpecifier:" Object* (the row that opened the page)
//   "parentController" / "setParentController:", "rootController" / "setRootController:" Object* (weak)
//   "bundlePath" / "setBundlePath:" std::string (device path of the bundle the page's row lists are in)
//   "title", "navigationTitle" std::string(): the row list's title, else the opening row's name
//   "setPreferenceValue:specifier:" void(foundation::Value, Object*): stores the value under the
//       row's "key" in the domain its "defaults" names (PreferenceDomain.h), then posts the row's
//       "PostNotification", if any; a refusal is reported (preferenceErrorListener) and the file kept
//   "readPreferenceValue:" foundation::Value(Object*): the stored value, else the row's "default"
//   "reloadSpecifiers" void(): the rows asked for again, the list reloaded
//   "reload" void(): the list reloaded    "table" Object*(): the list view
//   "pushController:" void(Object*): hands a page to the root controller to show
//   "loadError" std::string()
//   the list's data source and delegate: the row count, cells made by kind (TableCells.h), headers,
//   footers, and the selection: a link opens its page ("initForContentSize:" when the class answers
//   it, else "init"; then the opening row, this page as parent, the root controller and the bundle
//   are given to it), a choice link opens "PSListItemsController", a button sends its "action" to
//   its target with the row.
//
// Ownership: a page owns its rows and its list view; its parent and root controller are weak.

#include "platform/preferences/Specifier.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/ViewController.h"
#include <functional>
#include <string>
#include <vector>

namespace preferences {

class ListController : public uikit::ViewController {
public:
    struct Section {
        Specifier* group = nullptr; // the heading, or nothing
        std::vector<Specifier*> rows;
    };
    // The rows by section, as the list shows them (asks "specifiers").
    std::vector<Section> sections();
    // The row at a section and row of the list; nothing outside.
    Specifier* rowAt(std::int32_t section, std::int32_t row);
    uikit::TableView* table() const { return m_table.get(); }

    std::vector<runtime::Ref<runtime::Object>> m_specifiers; // "_specifiers"
    bool m_specifiersSet = false;
    runtime::Ref<Specifier> m_specifier;
    runtime::WeakRef<runtime::Object> m_parent, m_root;
    std::string m_bundlePath;
    std::string m_title;
    std::string m_loadError;
    runtime::Ref<uikit::TableView> m_table;

protected:
    ~ListController() override;
};

// Hears every refusal to store a row's value (the Settings application shows it); one at most.
using PreferenceErrorListener = std::function<void(const std::string& message)>;
void setPreferenceErrorListener(PreferenceErrorListener);
void reportPreferenceError(const std::string& message);

// Rows that come from a class's own code may name a class by its runtime name; this is the list
// classes' shared page-making step (a link row's page, made and given its context).
runtime::Ref<runtime::Object> makeDetailPage(runtime::Object* parent, Specifier*);

runtime::Class* listControllerClass(); // "PSListController"

// The class in `self`'s line that derives straight from `base`: what a method registered on every
// page class of a pane passes to `runtime::sendSuper` to reach `base`'s implementation.
runtime::Class* childOf(const runtime::Object* self, runtime::Class* base);

} // namespace preferences
