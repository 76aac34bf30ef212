/*
 * Implements the "PSListController" runtime class as free functions that take `self` and a
 * selector, registered on the class in `listControllerClass`. Rows come from sending "specifiers"
 * to the page, so a page class that overrides it supplies its own rows. Every data-source and
 * delegate call rebuilds the sections from those rows rather than caching them. Selecting a row
 * can build a detail page through `makeDetailPage`, which hands the page its opening row, parent,
 * root and bundle. Every refusal to store a value goes to the single listener kept by
 * `errorListener`.
 */
#include "platform/preferences/ListController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/preferences/PreferenceDomain.h"
#include "platform/preferences/SpecifierPlist.h"
#include "platform/preferences/TableCells.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextLayout.h"

namespace preferences {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using ObjectList = std::vector<Ref<Object>>;

namespace {

// A function-local static, so the listener exists before its first use at any point of static
// initialisation; `setPreferenceErrorListener` replaces it, and there is never more than one.
PreferenceErrorListener& errorListener()
{
    static PreferenceErrorListener listener;
    return listener;
}

// Built once, on the first call to `sels`, so the selectors are not made again for each message.
struct Selectors {
    Sel init { "init" }, initForContentSize { "initForContentSize:" }, specifiers { "specifiers" };
    Sel setSpecifier { "setSpecifier:" }, setParent { "setParentController:" }, setRoot { "setRootController:" };
    Sel rootController { "rootController" }, setBundlePath { "setBundlePath:" }, bundlePath { "bundlePath" };
    Sel pushController { "pushController:" }, reload { "reload" };
    Sel view { "view" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// The cast is unchecked: these functions are registered only on a class whose instances are made
// as `ListController` (`instancesOf`), so `self` is taken to be one.
ListController* me(Object* self) { return static_cast<ListController*>(self); }
// Answers null both for a null object and for an object of another class, so callers can pass any
// list element or argument.
Specifier* asSpecifier(Object* o) { return o && runtime::isKindOfClass(o, specifierClass()) ? static_cast<Specifier*>(o) : nullptr; }
uikit::IndexPath* asPath(Object* o) { return static_cast<uikit::IndexPath*>(o); }

// An empty string stands for "not given": a null row, a missing key and a value that is not a
// string all give it.
std::string textProperty(const Specifier* s, std::string_view key)
{
    const Value* v = s ? s->property(key) : nullptr;
    return v && v->asString() ? *v->asString() : std::string();
}

// Sending to the superclass of "PSListController" reaches UIViewController's "init".
Object* init(Object* self, Sel cmd) { return runtime::sendSuper<Object*>(listControllerClass(), self, cmd); }
// The size is dropped, and "init" is sent as a message, so a page class's own "init" still runs.
Object* initForContentSize(Object* self, Sel, quartz::Size) { return runtime::send<Object*>(self, sels().init); }

// The page's view: the room under the Settings application's bars, holding the grouped list.
void loadView(Object* self, Sel)
{
    ListController* c = me(self);
    quartz::Rect screen = uikit::Screen::main()->bounds();
    quartz::Rect frame = quartz::makeRect(0, 0, screen.size.width, std::max<uikit::Float>(0, screen.size.height - 64));
    c->setView(uikit::View::make(frame).get());
    c->m_table = uikit::TableView::make(frame, uikit::TableViewStyle::Grouped);
    c->m_table->setBackgroundColor(uikit::Color::make(0.84f, 0.86f, 0.9f, 1).get());
    runtime::send(c->m_table.get(), Sel("setDelegate:"), static_cast<Object*>(c));
    c->m_table->setDataSource(c);
    c->view()->addSubview(c->m_table);
}

// Returns a copy of the kept rows; the base class never builds any rows itself, so it answers none
// until "setSpecifiers:" is called.
ObjectList specifiers(Object* self, Sel) { return me(self)->m_specifiers; }
void setSpecifiers(Object* self, Sel, ObjectList list)
{
    me(self)->m_specifiers = std::move(list);
    me(self)->m_specifiersSet = true;
}

// Only returns the rows; the caller still has to keep them, for example through "setSpecifiers:".
// Each call overwrites `m_loadError`, so a successful load clears an earlier error. Each skipped
// row is reported before the whole-list error, and the title is replaced only when the list names
// one.
ObjectList loadSpecifiersFromPlist(Object* self, Sel, std::string name, Object* target)
{
    ListController* c = me(self);
    RowList list = loadRowList(c->m_bundlePath, name, target);
    c->m_loadError = list.error;
    for (const std::string& skipped : list.skipped)
        reportPreferenceError(skipped);
    if (!list.error.empty())
        reportPreferenceError(list.error);
    if (!list.title.empty())
        c->m_title = list.title;
    ObjectList out;
    for (Ref<Specifier>& row : list.rows)
        out.push_back(Ref<Object>(row.get()));
    return out;
}

Object* specifier(Object* self, Sel) { return me(self)->m_specifier.get(); }
void setSpecifier(Object* self, Sel, Object* s) { me(self)->m_specifier = asSpecifier(s); }
Object* parentController(Object* self, Sel) { return me(self)->m_parent.get(); }
void setParentController(Object* self, Sel, Object* p) { me(self)->m_parent = p; }
Object* rootController(Object* self, Sel) { return me(self)->m_root.get(); }
void setRootController(Object* self, Sel, Object* r) { me(self)->m_root = r; }
std::string bundlePath(Object* self, Sel) { return me(self)->m_bundlePath; }
void setBundlePath(Object* self, Sel, std::string path) { me(self)->m_bundlePath = std::move(path); }
std::string loadError(Object* self, Sel) { return me(self)->m_loadError; }
// Precedence: the row list's title, then the opening row's name, then an empty string.
std::string title(Object* self, Sel)
{
    ListController* c = me(self);
    if (!c->m_title.empty())
        return c->m_title;
    return c->m_specifier ? c->m_specifier->name : std::string();
}
// Sent as a message, so a page class that overrides "title" also changes the navigation title.
std::string navigationTitle(Object* self, Sel) { return runtime::send<std::string>(self, Sel("title")); }

// Steps run in order: a row without a domain is refused before anything is read, and the
// notification is posted only after the store has succeeded.
void setPreferenceValue(Object*, Sel, Value value, Object* row)
{
    Specifier* s = asSpecifier(row);
    if (!s)
        return;
    const std::string domain = textProperty(s, "defaults");
    if (domain.empty()) {
        reportPreferenceError("the row \"" + s->name + "\" names no preference domain; nothing was stored");
        return;
    }
    StoreResult stored = storePreference(domain, s->key(), value);
    if (!stored) {
        reportPreferenceError(stored.error);
        return;
    }
    if (std::string note = textProperty(s, "PostNotification"); !note.empty())
        foundation::NotificationCenter::defaultCenter().post(note);
}

// An empty "defaults" reaches `readPreference` as an empty domain, which reads as nothing, so such
// a row shows its "default". A value that is not stored falls back to "default" in the same way.
Value readPreferenceValue(Object*, Sel, Object* row)
{
    Specifier* s = asSpecifier(row);
    if (!s)
        return {};
    Value v = readPreference(textProperty(s, "defaults"), s->key());
    if (v.isNull())
        if (const Value* fallback = s->property("default"))
            return *fallback;
    return v;
}

// Before "loadView" there is no list view, so nothing happens.
void reload(Object* self, Sel)
{
    if (uikit::TableView* t = me(self)->table())
        t->reloadData();
}
// After the flag is cleared, the base "specifiers" answers no rows. A class that builds its rows
// on demand by checking `m_specifiersSet` builds them again when the reload asks.
void reloadSpecifiers(Object* self, Sel)
{
    ListController* c = me(self);
    c->m_specifiers.clear();
    c->m_specifiersSet = false;
    reload(self, {});
}
Object* tableOf(Object* self, Sel) { return me(self)->table(); }

// Only a root other than this page is asked; a page that is its own root, or whose root is gone,
// does nothing here. The strong reference keeps the root alive during the send.
void pushController(Object* self, Sel cmd, Object* page)
{
    Ref<Object> root = me(self)->m_root.strong();
    if (root && root.get() != self)
        runtime::send(root.get(), cmd, page);
}

// Like every data-source call below, this rebuilds the sections by asking "specifiers", so its
// cost grows with the number of rows.
std::int32_t numberOfSections(Object* self, Sel, Object*) { return std::int32_t(me(self)->sections().size()); }
std::int32_t numberOfRows(Object* self, Sel, Object*, std::int32_t section)
{
    auto all = me(self)->sections();
    // A section outside the list has 0 rows.
    return section >= 0 && std::size_t(section) < all.size() ? std::int32_t(all[std::size_t(section)].rows.size()) : 0;
}
std::string titleForHeader(Object* self, Sel, Object*, std::int32_t section)
{
    auto all = me(self)->sections();
    // The section of rows before the first heading has no group, so its header title is empty.
    return section >= 0 && std::size_t(section) < all.size() && all[std::size_t(section)].group ? all[std::size_t(section)].group->name : std::string();
}
std::string titleForFooter(Object* self, Sel, Object*, std::int32_t section)
{
    auto all = me(self)->sections();
    return section >= 0 && std::size_t(section) < all.size() ? textProperty(all[std::size_t(section)].group, "footerText") : std::string();
}

// The index path is cast without a check. `leak` hands one reference to the autorelease pool, so
// the cell outlives this function until the pool drains.
Object* cellForRow(Object* self, Sel, Object*, Object* path)
{
    Specifier* s = me(self)->rowAt(asPath(path)->section, asPath(path)->row);
    if (!s)
        return nullptr;
    // Not reused: a control cell is made for its row's range and kind.
    Ref<TableCell> cell = makeCell(s, std::string());
    return cell ? runtime::autorelease(Ref<Object>(cell.get()).leak()) : nullptr;
}

// `keep` and `row` hold the page and the row alive while a pushed page or a button action runs,
// since either one may drop the last other reference to them.
void didSelectRow(Object* self, Sel, Object*, Object* path)
{
    Ref<Object> keep(self);
    Specifier* s = me(self)->rowAt(asPath(path)->section, asPath(path)->row);
    if (!s)
        return;
    Ref<Specifier> row(s);
    switch (s->cellType) {
    case CellType::Link:
        if (Ref<Object> page = makeDetailPage(self, s))
            runtime::send(self, sels().pushController, page.get());
        break;
    case CellType::LinkList: {
        // The class is stored on the row, so it is looked up only on the first tap; a class that
        // the row already names is left as it is.
        if (!s->detailControllerClass)
            s->detailControllerClass = runtime::lookUpClass("PSListItemsController");
        if (Ref<Object> page = makeDetailPage(self, s))
            runtime::send(self, sels().pushController, page.get());
        break;
    }
    case CellType::Button: {
        const std::string action = textProperty(s, "action");
        Ref<Object> target = s->target.strong();
        // The "action" is sent only when it is named, the target still exists and the target
        // answers that selector; otherwise the tap does nothing.
        if (!action.empty() && target && runtime::respondsToSelector(target.get(), Sel(action)))
            runtime::send(target.get(), Sel(action), static_cast<Object*>(s));
        break;
    }
    default:
        break;
    }
}

// Every row is 44 points high, whatever its kind.
uikit::Float heightForRow(Object*, Sel, Object*, Object*) { return 44; }

// Grouped sections as the Settings application draws them: a heading in dark slate above the rows,
// a footer in smaller type under them, wrapped and centred, and a gap where there is neither.
constexpr uikit::Float kSectionGap = 10, kHeaderHeight = 40, kFooterLine = 19, kFooterInset = 20;
// The header and footer text is asked for by message, so a page class's own "titleFor…" methods
// decide it.
const Sel kTitleForHeader("tableView:titleForHeaderInSection:"), kTitleForFooter("tableView:titleForFooterInSection:");

std::string sectionText(Object* self, Sel ask, Object* table, std::int32_t section)
{
    return runtime::respondsToSelector(self, ask) ? runtime::send<std::string>(self, ask, table, section) : std::string();
}
Ref<uikit::Color> slate() { return uikit::Color::make(0.3f, 0.34f, 0.42f, 1); }
Ref<uikit::Font> footerFont() { return uikit::Font::make("Helvetica", 15); }

// Lines are wrapped to the list's width less 20 points on each side, with a floor of 40; a
// 320-point list wraps at 280. No footer text gives no lines.
std::vector<std::string> footerLines(Object* self, Object* table, std::int32_t section)
{
    const std::string text = sectionText(self, kTitleForFooter, table, section);
    const uikit::Float width = static_cast<uikit::View*>(table)->bounds().size.width - 2 * kFooterInset;
    return text.empty() ? std::vector<std::string>() : uikit::wrapText(text, *footerFont(), std::max<uikit::Float>(width, 40));
}

// 40 points with a heading, else a 10-point gap; this matches the view's height in
// `viewForHeader`.
uikit::Float heightForHeader(Object* self, Sel, Object* table, std::int32_t section)
{
    return sectionText(self, kTitleForHeader, table, section).empty() ? kSectionGap : kHeaderHeight;
}

// Touches are turned off so that taps pass through to the list. The label sits 20 points in and 14
// down, 24 high, inside the 40-point header.
Object* viewForHeader(Object* self, Sel, Object* table, std::int32_t section)
{
    const std::string text = sectionText(self, kTitleForHeader, table, section);
    const uikit::Float width = static_cast<uikit::View*>(table)->bounds().size.width;
    Ref<uikit::View> view = uikit::View::make(quartz::makeRect(0, 0, width, text.empty() ? kSectionGap : kHeaderHeight));
    view->setUserInteractionEnabled(false);
    if (!text.empty()) {
        Ref<uikit::Label> label = uikit::Label::make(quartz::makeRect(kFooterInset, 14, width - 2 * kFooterInset, 24));
        label->setText(text);
        label->setFont(uikit::Font::make("Helvetica-Bold", 17).get());
        label->setTextColor(slate().get());
        label->setShadowColor(uikit::Color::whiteColor());
        label->m_shadowOffset = { 0, 1 };
        view->addSubview(label);
    }
    return runtime::autorelease(Ref<Object>(view.get()).leak());
}

// Each line takes 19 points, plus a 10-point gap above and below; two lines give 2 × 19 + 20 = 58,
// and no lines give 10.
uikit::Float heightForFooter(Object* self, Sel, Object* table, std::int32_t section)
{
    const std::size_t lines = footerLines(self, table, section).size();
    return lines ? uikit::Float(lines) * kFooterLine + 2 * kSectionGap : kSectionGap;
}

// The view's height comes from `heightForFooter`, so the two always agree. Line i is placed at y =
// 5 + 19i, so two lines sit at 5 and 24.
Object* viewForFooter(Object* self, Sel, Object* table, std::int32_t section)
{
    const std::vector<std::string> lines = footerLines(self, table, section);
    const uikit::Float width = static_cast<uikit::View*>(table)->bounds().size.width;
    Ref<uikit::View> view = uikit::View::make(quartz::makeRect(0, 0, width, heightForFooter(self, {}, table, section)));
    view->setUserInteractionEnabled(false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Ref<uikit::Label> label = uikit::Label::make(quartz::makeRect(kFooterInset, kSectionGap / 2 + uikit::Float(i) * kFooterLine, width - 2 * kFooterInset, kFooterLine));
        label->setText(lines[i]);
        label->setFont(footerFont().get());
        label->setTextColor(slate().get());
        label->setTextAlignment(1);
        view->addSubview(label);
    }
    return runtime::autorelease(Ref<Object>(view.get()).leak());
}

} // namespace

// Objects that are not specifiers are skipped. Each heading starts a section, even one with no
// rows after it. Example: [A, Heading1, B, C] gives [{no heading, [A]}, {Heading1, [B, C]}].
std::vector<ListController::Section> ListController::sections()
{
    ObjectList rows = runtime::send<ObjectList>(this, sels().specifiers);
    std::vector<Section> out;
    for (const Ref<Object>& o : rows) {
        Specifier* s = asSpecifier(o.get());
        if (!s)
            continue;
        if (s->cellType == CellType::Group) {
            out.push_back({ s, {} });
            continue;
        }
        if (out.empty())
            out.push_back({});
        out.back().rows.push_back(s);
    }
    return out;
}

// Sections and rows outside the list, negative ones included, give null.
Specifier* ListController::rowAt(std::int32_t section, std::int32_t row)
{
    auto all = sections();
    if (section < 0 || std::size_t(section) >= all.size())
        return nullptr;
    auto& rows = all[std::size_t(section)].rows;
    return row >= 0 && std::size_t(row) < rows.size() ? rows[std::size_t(row)] : nullptr;
}

// Clears the list view's data source and delegate so that it cannot call back into a page that is
// being destroyed.
ListController::~ListController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        runtime::send(m_table.get(), Sel("setDelegate:"), static_cast<Object*>(nullptr));
    }
}

// Walks up from `self`'s class. For a class line X → Y → PSListController with base
// PSListController, it returns Y. It returns null when `self` is null or `base` is not in the
// line.
runtime::Class* childOf(const Object* self, runtime::Class* base)
{
    for (runtime::Class* c = self ? runtime::classOf(self) : nullptr; c; c = c->superclass())
        if (c->superclass() == base)
            return c;
    return nullptr;
}

// Replaces any earlier listener; an empty function turns reporting off.
void setPreferenceErrorListener(PreferenceErrorListener listener) { errorListener() = std::move(listener); }
// With no listener, the message is dropped.
void reportPreferenceError(const std::string& message)
{
    if (errorListener())
        errorListener()(message);
}

// Returns null when the row names no class, or when alloc or init yields nothing. The object that
// init returns is the one kept, since it may differ from the allocated one. The context is given
// in order: the opening row, the parent, the parent's root, then the bundle path.
Ref<Object> makeDetailPage(Object* parent, Specifier* row)
{
    runtime::Class* cls = row ? row->detailControllerClass : nullptr;
    if (!cls)
        return nullptr;
    const Selectors& k = sels();
    Ref<Object> made = runtime::alloc(cls);
    if (!made)
        return nullptr;
    Object* page = runtime::respondsToSelector(made.get(), k.initForContentSize)
        ? runtime::send<Object*>(made.get(), k.initForContentSize, uikit::Screen::main()->bounds().size)
        : runtime::send<Object*>(made.get(), k.init);
    if (!page)
        return nullptr;
    Ref<Object> out(page);
    runtime::send(page, k.setSpecifier, static_cast<Object*>(row));
    runtime::send(page, k.setParent, parent);
    runtime::send(page, k.setRoot, runtime::send<Object*>(parent, k.rootController));
    // A pane's first page comes from the Settings application's list, which names its bundle.
    const Value* bundle = row->property("bundlePath");
    // A row's own "bundlePath" wins; otherwise the page inherits its parent's bundle path.
    runtime::send(page, k.setBundlePath, bundle && bundle->asString() ? *bundle->asString() : runtime::send<std::string>(parent, k.bundlePath));
    return out;
}

// The comma expression registers UIViewController before the subclass is built. The static means
// the class is registered only once.
runtime::Class* listControllerClass()
{
    static runtime::Class* cls = (uikit::viewControllerClass(), runtime::ClassBuilder("PSListController", "UIViewController"))
                                     .instancesOf<ListController>()
                                     .method("init", &init)
                                     .method("initForContentSize:", &initForContentSize)
                                     .method("loadView", &loadView)
                                     .method("specifiers", &specifiers)
                                     .method("setSpecifiers:", &setSpecifiers)
                                     .method("loadSpecifiersFromPlistName:target:", &loadSpecifiersFromPlist)
                                     .method("specifier", &specifier)
                                     .method("setSpecifier:", &setSpecifier)
                                     .method("parentController", &parentController)
                                     .method("setParentController:", &setParentController)
                                     .method("rootController", &rootController)
                                     .method("setRootController:", &setRootController)
                                     .method("bundlePath", &bundlePath)
                                     .method("setBundlePath:", &setBundlePath)
                                     .method("loadError", &loadError)
                                     .method("title", &title)
                                     .method("navigationTitle", &navigationTitle)
                                     .method("setPreferenceValue:specifier:", &setPreferenceValue)
                                     .method("readPreferenceValue:", &readPreferenceValue)
                                     .method("reload", &reload)
                                     .method("reloadSpecifiers", &reloadSpecifiers)
                                     .method("table", &tableOf)
                                     .method("pushController:", &pushController)
                                     .method("numberOfSectionsInTableView:", &numberOfSections)
                                     .method("tableView:numberOfRowsInSection:", &numberOfRows)
                                     .method("tableView:titleForHeaderInSection:", &titleForHeader)
                                     .method("tableView:titleForFooterInSection:", &titleForFooter)
                                     .method("tableView:cellForRowAtIndexPath:", &cellForRow)
                                     .method("tableView:didSelectRowAtIndexPath:", &didSelectRow)
                                     .method("tableView:heightForRowAtIndexPath:", &heightForRow)
                                     .method("tableView:heightForHeaderInSection:", &heightForHeader)
                                     .method("tableView:viewForHeaderInSection:", &viewForHeader)
                                     .method("tableView:heightForFooterInSection:", &heightForFooter)
                                     .method("tableView:viewForFooterInSection:", &viewForFooter)
                                     .registerClass();
    return cls;
}

namespace {
// Registers the class during static initialisation, so it can be found by name before any code
// asks for it.
[[maybe_unused]] const bool g_registered = listControllerClass() != nullptr;
}

} // namespace preferences
