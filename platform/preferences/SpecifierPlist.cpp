/*
 * Turns a row-list property list into Specifier rows for one target. loadRowList maps the device
 * path to a host path, reads the file and hands the dictionary to rowsFromPropertyList. It then
 * prefixes each error and skip reason with the path. rowsFromPropertyList walks "items" in order,
 * skips each row it cannot build with a numbered reason, and keeps the whole item dictionary as
 * that row's properties. Rows that store a value get the standard setter and getter unless "set"
 * or "get" name others. fillChoices then fills the choice values and titles from the properties or
 * the target.
 */
#include "platform/preferences/SpecifierPlist.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace preferences {

using foundation::Value;
using runtime::Ref;
using runtime::Sel;

namespace {

// Answers null both when the key is absent and when its value is not a string.
const std::string* text(const Value& row, std::string_view key)
{
    const Value* v = row.find(key);
    return v ? v->asString() : nullptr;
}

// The kinds that hold a setting; only these get the standard setter and getter by default.
bool storesValue(CellType kind)
{
    switch (kind) {
    case CellType::LinkList:
    case CellType::TitleValue:
    case CellType::Slider:
    case CellType::Switch:
    case CellType::EditText:
    case CellType::SecureEditText:
    case CellType::Segment:
        return true;
    default:
        return false;
    }
}

// The static validValues and validTitles are read first. A data-source selector the target answers
// then replaces them, so a source wins over a static list. A validTitles entry that is not text
// becomes an empty title, keeping titles aligned with values by position.
void fillChoices(Specifier& row, runtime::Object* target)
{
    const Value& p = row.properties;
    if (const Value* values = p.find("validValues"); values && values->asArray())
        row.values = *values->asArray();
    if (const Value* titles = p.find("validTitles"); titles && titles->asArray())
        for (const Value& t : *titles->asArray())
            row.titles.push_back(t.asString() ? *t.asString() : std::string());
    // A data source is sent only when there is a target that responds to it, and it receives the
    // row itself as its argument.
    if (const std::string* source = text(p, "valuesDataSource"); source && target) {
        Sel s(*source);
        if (runtime::respondsToSelector(target, s))
            row.values = runtime::send<std::vector<Value>>(target, s, static_cast<runtime::Object*>(&row));
    }
    if (const std::string* source = text(p, "titlesDataSource"); source && target) {
        Sel s(*source);
        if (runtime::respondsToSelector(target, s))
            row.titles = runtime::send<std::vector<std::string>>(target, s, static_cast<runtime::Object*>(&row));
    }
    // Without titles a choice shows its value.
    while (row.titles.size() < row.values.size()) {
        // Pads the titles up to the number of values, using each value's text or else its integer.
        // E.g. values (1, 2) with titles ("One") give titles ("One", "2"). Titles beyond the
        // number of values are kept.
        const Value& v = row.values[row.titles.size()];
        row.titles.push_back(v.asString() ? *v.asString() : std::to_string(v.integerValue()));
    }
}

} // namespace

// An absent or non-array "items" fails the whole list with no rows. Otherwise each bad item is
// skipped and the rest are kept. index counts from 1 and includes skipped items, so "row 3" is the
// third entry in the file.
RowList rowsFromPropertyList(const Value& list, runtime::Object* target)
{
    RowList out;
    const Value* items = list.find("items");
    if (!items || !items->asArray()) {
        out.error = "it holds no list of rows (\"items\")";
        return out;
    }
    if (const std::string* title = text(list, "title"))
        out.title = *title;
    // Built once and shared by every row that stores a value.
    static const Sel standardSetter("setPreferenceValue:specifier:"), standardGetter("readPreferenceValue:");
    std::size_t index = 0;
    for (const Value& item : *items->asArray()) {
        ++index;
        const std::string where = "row " + std::to_string(index);
        if (!item.asDictionary()) {
            out.skipped.push_back(where + " is not a dictionary");
            continue;
        }
        const std::string* cell = text(item, "cell");
        std::optional<CellType> kind = cell ? cellTypeNamed(*cell) : std::nullopt;
        if (!kind) {
            out.skipped.push_back(where + ": unknown kind '" + (cell ? *cell : std::string()) + "'");
            continue;
        }
        runtime::Class* detail = nullptr;
        // A named page class must already be registered. A row whose lookup fails is skipped, not
        // kept as a row without a link.
        if (const std::string* name = text(item, "detail")) {
            detail = runtime::lookUpClass(*name);
            if (!detail) {
                out.skipped.push_back(where + ": no page class '" + *name + "'");
                continue;
            }
        }
        const std::string* label = text(item, "label");
        Sel setter, getter;
        // An explicit "set" or "get" replaces the default even on kinds that store nothing, e.g. a
        // group row given "get".
        if (storesValue(*kind)) {
            setter = standardSetter;
            getter = standardGetter;
        }
        if (const std::string* s = text(item, "set"))
            setter = Sel(*s);
        if (const std::string* g = text(item, "get"))
            getter = Sel(*g);
        Ref<Specifier> row = Specifier::make(label ? *label : std::string(), target, setter, getter, detail, *kind);
        // Replaces the dictionary make started with, so each entry of the item, cell and label
        // included, becomes a property.
        row->properties = item;
        if (const std::string* id = text(item, "id"))
            row->m_identifier = *id;
        fillChoices(*row, target);
        out.rows.push_back(std::move(row));
    }
    return out;
}

// name gets ".plist" appended. A path hostPath cannot map, an unreadable file and a top level that
// is not a dictionary all give the same error and no rows.
RowList loadRowList(const std::string& bundlePath, const std::string& name, runtime::Object* target)
{
    const std::string path = bundlePath + "/" + name + ".plist";
    std::optional<std::string> host = foundation::hostPath(path);
    std::optional<Value> list = host ? foundation::readPropertyList(*host) : std::nullopt;
    if (!list || !list->asDictionary()) {
        RowList out;
        out.error = path + " could not be read as a property list dictionary";
        return out;
    }
    RowList out = rowsFromPropertyList(*list, target);
    if (!out.error.empty())
        out.error = path + ": " + out.error;
    for (std::string& s : out.skipped)
        s = path + ": " + s;
    return out;
}

} // namespace preferences
