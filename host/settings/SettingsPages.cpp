/*
 * Reads a Settings page of any class by asking its list's data source for sections, rows and
 * cells, the same calls the list itself makes. eachRow walks every cell in order and hands each to
 * a visitor that can stop the walk; the visitor also gets the cell's row description when the
 * page's own list controller feeds the table. describePage turns these visits into sections and
 * rows, and findRow stops at the first row matching a title.
 */
#include "host/settings/SettingsPages.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/TableCells.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/Slider.h"

namespace host {

using foundation::Value;
using preferences::CellType;
using preferences::Specifier;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

struct Selectors {
    Sel title { "title" }, navigationTitle { "navigationTitle" }, view { "view" };
    Sel sections { "numberOfSectionsInTableView:" }, rows { "tableView:numberOfRowsInSection:" };
    Sel cellFor { "tableView:cellForRowAtIndexPath:" };
    Sel header { "tableView:titleForHeaderInSection:" }, footer { "tableView:titleForFooterInSection:" };
    Sel accessoryType { "accessoryType" }, control { "control" }, isOn { "isOn" }, text { "text" };
};
// Built on the first call only, as a function-local static, and shared by every lookup in this
// file.
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

constexpr std::int32_t kCheckmark = 3;

// Plain and secure text fields are both "field"; any cell type not listed falls to "row".
const char* kindName(CellType type)
{
    switch (type) {
    case CellType::Link:
        return "link";
    case CellType::LinkList:
        return "choices";
    case CellType::ListItem:
        return "choice";
    case CellType::TitleValue:
        return "value";
    case CellType::Slider:
        return "slider";
    case CellType::Switch:
        return "switch";
    case CellType::StaticText:
        return "text";
    case CellType::EditText:
    case CellType::SecureEditText:
        return "field";
    case CellType::Button:
        return "button";
    default:
        return "row";
    }
}

// Null for a null page or for a page of any other class, so callers test and cast in one step.
preferences::ListController* listPage(Object* page)
{
    return page && runtime::isKindOfClass(page, preferences::listControllerClass()) ? static_cast<preferences::ListController*>(page) : nullptr;
}

// Depth-first: the view itself when it is a list, otherwise the first list found, searching each
// subview fully before the next.
uikit::TableView* findTable(uikit::View* view)
{
    if (!view)
        return nullptr;
    if (runtime::isKindOfClass(view, uikit::tableViewClass()))
        return static_cast<uikit::TableView*>(view);
    for (const Ref<uikit::View>& sub : view->subviews())
        if (uikit::TableView* t = findTable(sub.get()))
            return t;
    return nullptr;
}

// The row behind a list page's cell, when the page's list is its own.
Specifier* rowOf(Object* page, uikit::TableView* table, std::int32_t section, std::int32_t row)
{
    // A list page whose table gets its rows from another object gives no row description, so
    // callers fall back to what the cell shows.
    preferences::ListController* list = listPage(page);
    if (!list || table->dataSource() != page)
        return nullptr;
    return list->rowAt(section, row);
}

// A source without numberOfSectionsInTableView: counts as one section. Entries that are not table
// cells are skipped without a visit, and the visitor returns false to end the walk at once.
template<class F>
void eachRow(Object* page, F&& visit)
{
    uikit::TableView* table = pageTable(page);
    Object* source = table ? table->dataSource() : nullptr;
    if (!source)
        return;
    const Selectors& k = sels();
    const std::int32_t sections = runtime::respondsToSelector(source, k.sections) ? runtime::send<std::int32_t>(source, k.sections, static_cast<Object*>(table)) : 1;
    for (std::int32_t s = 0; s < sections; ++s) {
        const std::int32_t rows = runtime::send<std::int32_t>(source, k.rows, static_cast<Object*>(table), s);
        for (std::int32_t r = 0; r < rows; ++r) {
            Ref<uikit::IndexPath> path = uikit::IndexPath::make(r, s);
            Ref<Object> cell(runtime::send<Object*>(source, k.cellFor, static_cast<Object*>(table), path.get()));
            if (!cell || !runtime::isKindOfClass(cell.get(), uikit::tableViewCellClass()))
                continue;
            if (!visit(table, s, r, static_cast<uikit::TableViewCell*>(cell.get()), rowOf(page, table, s, r)))
                return;
        }
    }
}

// The row description's name wins over the label; a cell with no text label has an empty title.
std::string cellTitle(uikit::TableViewCell* cell, Specifier* spec)
{
    if (spec)
        return spec->name;
    return cell->textLabel() ? cell->textLabel()->text() : std::string();
}

} // namespace

std::string pageTitle(Object* page)
{
    if (!page)
        return {};
    if (runtime::respondsToSelector(page, sels().navigationTitle))
        return runtime::send<std::string>(page, sels().navigationTitle);
    return runtime::send<std::string>(page, sels().title);
}

uikit::TableView* pageTable(Object* page)
{
    if (preferences::ListController* list = listPage(page); list && list->table())
        return list->table();
    // A list page without its own table, or any other page, is searched through the view it
    // returns.
    return findTable(static_cast<uikit::View*>(runtime::send<Object*>(page, sels().view)));
}

uikit::View* controlOf(uikit::View* cell)
{
    if (!cell || !runtime::respondsToSelector(cell, sels().control))
        return nullptr;
    return static_cast<uikit::View*>(runtime::send<Object*>(cell, sels().control));
}

SettingsPage describePage(Object* page)
{
    // Drains, at return, whatever building the cells autoreleased.
    runtime::AutoreleasePool pool;
    SettingsPage out;
    if (!page)
        return out;
    out.title = pageTitle(page);
    if (preferences::ListController* list = listPage(page))
        out.error = list->m_loadError;
    uikit::TableView* table = pageTable(page);
    Object* source = table ? table->dataSource() : nullptr;
    const Selectors& k = sels();
    std::int32_t lastSection = -1;
    eachRow(page, [&](uikit::TableView* t, std::int32_t s, std::int32_t, uikit::TableViewCell* cell, Specifier* spec) {
        // Adds a section for every index up to this row's, so a section with no visited rows still
        // appears with its header and footer: rows only in sections 0 and 2 give three sections,
        // section 1 empty. Sections after the last visited row are left out.
        while (lastSection < s) {
            ++lastSection;
            SettingsSection section;
            if (runtime::respondsToSelector(source, k.header))
                section.header = runtime::send<std::string>(source, k.header, static_cast<Object*>(t), lastSection);
            if (runtime::respondsToSelector(source, k.footer))
                section.footer = runtime::send<std::string>(source, k.footer, static_cast<Object*>(t), lastSection);
            out.sections.push_back(std::move(section));
        }
        SettingsRow row;
        row.title = cellTitle(cell, spec);
        row.kind = spec ? kindName(spec->cellType) : "row";
        if (spec) {
            row.key = spec->key();
            if (const Value* action = spec->property("action"); action && action->asString())
                row.action = *action->asString();
            // A choice reports the value it stands for from its own properties; other rows report
            // the stored setting.
            if (spec->cellType == CellType::ListItem) {
                if (const Value* v = spec->property("value"))
                    row.value = *v;
            } else {
                row.value = preferences::rowValue(spec);
            }
        }
        if (runtime::respondsToSelector(cell, k.accessoryType))
            row.checked = runtime::send<std::int32_t>(cell, k.accessoryType) == kCheckmark;
        // The shown text is overwritten in order: detail text, then a switch's stored ON or OFF,
        // then the control's state. A switch stored true whose control is off therefore shows
        // "OFF".
        if (cell->detailTextLabel())
            row.shown = cell->detailTextLabel()->text();
        if (spec && spec->cellType == CellType::Switch)
            row.shown = row.value.boolValue() ? "ON" : "OFF";
        if (uikit::View* control = controlOf(cell)) {
            if (auto* slider = dynamic_cast<uikit::Slider*>(control)) {
                row.minimum = slider->minimumValue();
                row.maximum = slider->maximumValue();
                row.shown = preferences::sliderValueText(slider->value());
            } else if (runtime::respondsToSelector(control, k.isOn)) {
                row.shown = runtime::send<bool>(control, k.isOn) ? "ON" : "OFF";
            } else if (runtime::respondsToSelector(control, k.text)) {
                row.shown = runtime::send<std::string>(control, k.text);
            }
        }
        // The loop above has just made this row's section, so back() is it.
        out.sections.back().rows.push_back(std::move(row));
        return true;
    });
    return out;
}

std::optional<RowPlace> findRow(Object* page, const std::string& title, bool slider)
{
    std::optional<RowPlace> found;
    bool labelSeen = false; // the row before was the title: a slider of no title under it is its
    eachRow(page, [&](uikit::TableView* t, std::int32_t s, std::int32_t r, uikit::TableViewCell* cell, Specifier* spec) {
        const std::string shown = cellTitle(cell, spec);
        const std::string kind = spec ? kindName(spec->cellType) : "row";
        // Without slider, a title match is enough; with it, a titled row must itself be a slider.
        const bool match = shown == title && (!slider || kind == "slider");
        const bool labelled = slider && labelSeen && kind == "slider" && shown.empty();
        // labelSeen covers only the row visited just before. Searching "Volume" as a slider over a
        // "Volume" text row and then an untitled slider skips the text row, sets labelSeen, and
        // takes the slider.
        labelSeen = shown == title;
        if (!match && !labelled)
            return true;
        // The cell is left empty here.
        found = RowPlace { Ref<uikit::TableView>(t), s, r, kind, nullptr };
        return false;
    });
    return found;
}

} // namespace host
