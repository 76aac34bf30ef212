/*
 * Defines "PSListItemsController" as a subclass of "PSListController" that overrides three
 * methods. "specifiers" builds the heading and choice rows from the opening link's titles and
 * values once and then keeps them. The cell method asks the superclass for the cell and then adds
 * a check mark when the choice matches the link's current value. A tap writes the choice through
 * `setRowValue` on the link and reloads the list so the mark moves.
 */
#include "platform/preferences/ListItemsController.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/TableCells.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/IndexPath.h"

namespace preferences {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using ObjectList = std::vector<Ref<Object>>;

namespace {

// Unchecked cast: the class inherits the `ListController` instance layout from "PSListController".
ListController* me(Object* self) { return static_cast<ListController*>(self); }
uikit::IndexPath* asPath(Object* o) { return static_cast<uikit::IndexPath*>(o); }

// The value a choice row stands for, kept in its properties.
const Value* choiceValue(const Specifier* row) { return row ? row->property("value") : nullptr; }

// The rows are built only while `m_specifiersSet` is false, so "reloadSpecifiers" rebuilds them.
// The number of choices is the shorter of titles and values: 3 titles and 2 values give 2 choices,
// 3 rows in all. Each choice row has this page as its target.
ObjectList specifiers(Object* self, Sel)
{
    ListController* c = me(self);
    if (c->m_specifiersSet)
        return c->m_specifiers;
    ObjectList rows;
    Specifier* link = c->m_specifier.get();
    Ref<Specifier> group = Specifier::make(std::string(), nullptr, {}, {}, nullptr, CellType::Group);
    if (link)
        if (const Value* footer = link->property("staticTextMessage"))
            group->setProperty("footerText", *footer);
    rows.push_back(Ref<Object>(group.get()));
    if (link) {
        for (std::size_t i = 0; i < link->titles.size() && i < link->values.size(); ++i) {
            Ref<Specifier> choice = Specifier::make(link->titles[i], self, {}, {}, nullptr, CellType::ListItem);
            choice->setProperty("value", link->values[i]);
            rows.push_back(Ref<Object>(choice.get()));
        }
    }
    c->m_specifiers = std::move(rows);
    c->m_specifiersSet = true;
    return c->m_specifiers;
}

// Sending to the superclass of "PSListItemsController" gives PSListController's cell. The heading
// has no "value", so it is never marked, and a cell that does not answer "setAccessoryType:" is
// returned unchanged.
Object* cellForRow(Object* self, Sel cmd, Object* table, Object* path)
{
    Object* cell = runtime::sendSuper<Object*>(listItemsControllerClass(), self, cmd, table, path);
    ListController* c = me(self);
    Specifier* row = c->rowAt(asPath(path)->section, asPath(path)->row);
    const Value* value = choiceValue(row);
    const bool chosen = value && c->m_specifier && rowValue(c->m_specifier.get()) == *value;
    static const Sel setAccessoryType("setAccessoryType:");
    if (cell && runtime::respondsToSelector(cell, setAccessoryType))
        runtime::send(cell, setAccessoryType, chosen ? kAccessoryCheckmark : std::int32_t(0));
    return cell;
}

// A tap on the heading, or a tap when there is no opening link, stores nothing.
void didSelectRow(Object* self, Sel, Object*, Object* path)
{
    Ref<Object> keep(self);
    ListController* c = me(self);
    Specifier* row = c->rowAt(asPath(path)->section, asPath(path)->row);
    const Value* value = choiceValue(row);
    if (!value || !c->m_specifier)
        return;
    // After the store, the whole list is reloaded, so each cell compares again and the check mark
    // moves to the new choice.
    setRowValue(c->m_specifier.get(), *value);
    if (c->table())
        c->table()->reloadData();
}

} // namespace

// "PSListController" is registered first, so the parent exists when this class is built.
runtime::Class* listItemsControllerClass()
{
    static runtime::Class* cls = (listControllerClass(), runtime::ClassBuilder("PSListItemsController", "PSListController"))
                                     .method("specifiers", &specifiers)
                                     .method("tableView:cellForRowAtIndexPath:", &cellForRow)
                                     .method("tableView:didSelectRowAtIndexPath:", &didSelectRow)
                                     .registerClass();
    return cls;
}

namespace {
[[maybe_unused]] const bool g_registered = listItemsControllerClass() != nullptr;
}

} // namespace preferences
