/*
 * Registers three page classes at run time. The side-views page lists every scanned plug-in as the
 * left or right choice, links to the plug-ins' own settings and adds a slide-in slider. Two
 * chooser pages share one instance layout and one method table and draw their own table of
 * plug-ins. A chooser reads the settings file once in initForContentSize:, then runs setupArrays,
 * setupLastIndexPath and setupTableView, each needing what the one before filled in. Selecting a
 * row updates the page's copy and stores that one key through storeSetting, which reads the file
 * again before writing.
 */
#include "prefs/SideViewPages.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/PreferenceDomain.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TableView.h"
#include "prefs/ListPages.h"
#include "prefs/SettingsWrites.h"
#include "prefs/SideViewScan.h"

#include <map>

namespace ombrel::prefs {

using foundation::Value;
using preferences::ListController;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using ObjectList = std::vector<Ref<Object>>;

namespace {

constexpr const char* kFooter = "Facebook, Twitter, & Do Not Disturb will not work on firmwares prior to iOS 6.";
constexpr std::int32_t kGroupCell = 0, kLinkCell = 1, kLinkListCell = 2, kSliderCell = 5, kStaticTextCell = 7;
constexpr std::int32_t kCheckmark = 3, kNoAccessory = 0;

struct Selectors {
    Sel preferenceSpecifier { "preferenceSpecifierNamed:target:set:get:detail:cell:edit:" };
    Sel setProperty { "setProperty:forKey:" }, setValuesTitles { "setValues:titles:" };
    Sel setPreferenceValue { "setPreferenceValue:specifier:" }, readPreferenceValue { "readPreferenceValue:" };
    Sel init { "init" }, dequeue { "dequeueReusableCellWithIdentifier:" };
    Sel initWithStyle { "initWithStyle:reuseIdentifier:" }, textLabel { "textLabel" }, setText { "setText:" };
    Sel setAccessoryType { "setAccessoryType:" }, text { "text" }, cellForRow { "cellForRowAtIndexPath:" };
    Sel setDelegate { "setDelegate:" }, setDataSource { "setDataSource:" }, reloadData { "reloadData" };
    Sel setupArrays { "setupArrays" }, setupLastIndexPath { "setupLastIndexPath" }, setupTableView { "setupTableView" };
    Sel savePreferences { "savePreferences" }, identifierForName { "identifierForName:" }, nameForValue { "nameForValue:" };
    Sel getSideViews { "getSideViews" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

// ---- "Side Views" -------------------------------------------------------------------------------

Object* row(Object* self, const std::string& name, bool standard, runtime::Class* detail, std::int32_t cell)
{
    const Selectors& k = sels();
    // Standard rows get the page's setter and getter, so their key is stored through
    // setCheckedPreferenceValue; other rows only show text or link to `detail`.
    return runtime::send<Object*>(runtime::lookUpClass("PSSpecifier"), k.preferenceSpecifier, name, self,
        standard ? k.setPreferenceValue : Sel(), standard ? k.readPreferenceValue : Sel(), static_cast<Object*>(detail), cell,
        static_cast<Object*>(nullptr));
}

void set(Object* row, const char* key, Value v) { runtime::send(row, sels().setProperty, std::move(v), std::string(key)); }

ObjectList sideViewsSpecifiers(Object* self, Sel)
{
    ListController* page = static_cast<ListController*>(self);
    // The list is built once per page and cached in the controller. Later calls return the same
    // rows, so a plug-in installed while the page is open shows up only on a newly opened page.
    if (page->m_specifiersSet)
        return page->m_specifiers;
    runtime::AutoreleasePool pool;
    const Selectors& k = sels();
    // One scan serves both the choices (every plug-in) and the settings links (those with a page).
    const std::vector<SideViewPlugin> all = scanSideViews();
    // Values and titles stay parallel: index 0 is kNoSideView titled "None", then each plug-in in
    // scan order. For example, two plug-ins give three choices.
    std::vector<Value> values { Value::string(kNoSideView) };
    std::vector<std::string> titles { "None" };
    for (const SideViewPlugin& p : all) {
        values.push_back(Value::string(p.identifier));
        titles.push_back(p.name);
    }
    ObjectList rows;
    // rows holds each new specifier in a Ref, and add hands back the pointer so properties can be
    // set on it next.
    auto add = [&rows](Object* o) { rows.emplace_back(o); return o; };
    add(row(self, "Side Views", false, nullptr, kGroupCell));
    runtime::Class* items = runtime::lookUpClass("PSListItemsController");
    // Each side gets its own default for when the file lacks its key; both sides share the same
    // values and titles.
    for (auto [name, key, fallback] : { std::tuple { "Right View", "kRightView", "2" }, std::tuple { "Left View", "kLeftView", "1" } }) {
        Object* choice = add(row(self, name, true, items, kLinkListCell));
        set(choice, "key", Value::string(key));
        set(choice, "defaults", Value::string(kSettingsDomain));
        set(choice, "default", Value::string(fallback));
        runtime::send(choice, k.setValuesTitles, values, titles);
    }
    add(row(self, "Side View Settings", false, nullptr, kGroupCell));
    for (const SideViewPlugin& p : all)
        if (p.usesSettings && p.settingsController)
            add(row(self, p.name, false, p.settingsController, kLinkCell));
    Object* general = add(row(self, "General Settings", false, nullptr, kGroupCell));
    set(general, "footerText", Value::string("Slide from the right or left of the screen to reveal side views"));
    add(row(self, "Slide in sensitivity (10)", true, nullptr, kStaticTextCell));
    // The slider stores kSideViewSlideInWidth between 5 and 40, shows its value, and starts at 10
    // when the file lacks the key.
    Object* slider = add(row(self, "", true, nullptr, kSliderCell));
    set(slider, "default", Value::real(10.0));
    set(slider, "defaults", Value::string(kSettingsDomain));
    set(slider, "key", Value::string("kSideViewSlideInWidth"));
    set(slider, "max", Value::real(40.0));
    set(slider, "min", Value::real(5.0));
    set(slider, "showValue", Value::boolean(true));
    page->m_specifiers = std::move(rows);
    page->m_specifiersSet = true;
    return page->m_specifiers;
}

// ---- "Left View" / "Right View" ------------------------------------------------------------------

class ChooserPage : public ListController {
public:
    // Identifiers in table order: kNoSideView first, then the plug-ins in the map's identifier
    // order.
    std::vector<std::string> sideViews;
    Value ombrelSettings;                  // as read when the page was made; null when the pane may not write the file
    std::map<std::string, std::string> dict; // identifier -> name
    Ref<uikit::TableView> tblView;
    Ref<uikit::IndexPath> lastIndexPath;

    // Left or right is decided by the run-time class the instance was made as, because both twins
    // share this layout and method table.
    bool left() const { return runtime::isKindOfClass(this, runtime::lookUpClass("SideViewsLeftListController")); }
    std::string key() const { return left() ? "kLeftView" : "kRightView"; }

protected:
    // Clears the table's data source and delegate, both of which point back at this page, so the
    // table keeps no pointer to it once it is gone.
    ~ChooserPage() override
    {
        if (tblView) {
            tblView->setDataSource(nullptr);
            runtime::send(tblView.get(), sels().setDelegate, static_cast<Object*>(nullptr));
        }
    }
};

ChooserPage* chooser(Object* self) { return static_cast<ChooserPage*>(self); }
runtime::Class* chooserSuper() { return runtime::lookUpClass("PSListController"); }

Object* initForContentSize(Object* self, Sel, quartz::Size)
{
    const Selectors& k = sels();
    // The superclass's plain init is sent, not initForContentSize:, and a null result stops the
    // setup.
    Object* made = runtime::sendSuper<Object*>(preferences::childOf(self, chooserSuper()), self, k.init);
    if (!made)
        return nullptr;
    ChooserPage* page = chooser(made);
    // A file the pane may not write into leaves the page without settings: choices are shown and
    // marked, nothing is stored.
    if (SettingsForStore read = readSettingsForStore(); read.dictionary)
        page->ombrelSettings = std::move(*read.dictionary);
    const quartz::Rect screen = uikit::Screen::main()->bounds();
    // The view is the screen's height less 44, clamped at zero; a 480-high screen gives a 436-high
    // view, and the table later takes this frame.
    page->setView(uikit::View::make(quartz::makeRect(0, 0, screen.size.width, std::max<float>(0, screen.size.height - 44))).get());
    // Order matters here: the arrays feed the checkmark lookup, and the table reads both as soon
    // as it becomes the data source.
    runtime::send(made, k.setupArrays);
    runtime::send(made, k.setupLastIndexPath);
    runtime::send(made, k.setupTableView);
    return made;
}

std::string title(Object* self, Sel) { return chooser(self)->left() ? "Left View" : "Right View"; }

std::map<std::string, std::string> getSideViewsMap(Object*, Sel)
{
    std::map<std::string, std::string> names;
    for (const SideViewPlugin& p : scanSideViews())
        names[p.identifier] = p.name; // a later plug-in with the same identifier wins
    return names;
}

void setupArrays(Object* self, Sel)
{
    ChooserPage* page = chooser(self);
    page->dict = runtime::send<std::map<std::string, std::string>>(self, sels().getSideViews);
    page->sideViews.clear();
    for (const auto& [identifier, name] : page->dict)
        page->sideViews.push_back(identifier);
    // The map is sorted, so plug-ins appear by identifier, not by name; identifiers "b" then "a"
    // show as None, a, b.
    page->sideViews.insert(page->sideViews.begin(), kNoSideView);
    page->dict[kNoSideView] = "None";
}

std::string nameForValue(Object* self, Sel, std::string identifier)
{
    auto it = chooser(self)->dict.find(identifier);
    // An identifier missing from dict gives an empty name, so that row is drawn blank.
    return it == chooser(self)->dict.end() ? std::string() : it->second;
}

std::string identifierForName(Object* self, Sel, std::string name)
{
    // Searches linearly by shown name. When two plug-ins share a name, the smaller identifier
    // wins, and an unknown name maps to none.
    for (const auto& [identifier, shown] : chooser(self)->dict)
        if (shown == name)
            return identifier;
    return kNoSideView;
}

// Stores the page's choice under its key only, in the file as it is now.
void savePreferences(Object* self, Sel)
{
    ChooserPage* page = chooser(self);
    // Nothing is stored when the page has no settings copy or its copy lacks the key.
    if (const Value* choice = page->ombrelSettings.find(page->key()))
        storeSetting(page->key(), *choice);
}

// The page's copy takes a choice only when the page has settings to store it in.
void remember(ChooserPage* page, const std::string& identifier)
{
    // A null copy, meaning the file was refused when the page was made, stays null, which also
    // keeps savePreferences from storing anything.
    if (page->ombrelSettings.asDictionary())
        page->ombrelSettings.set(page->key(), Value::string(identifier));
}

void setupLastIndexPath(Object* self, Sel)
{
    ChooserPage* page = chooser(self);
    const Value* stored = page->ombrelSettings.find(page->key());
    for (std::size_t i = 0; i < page->sideViews.size(); ++i) {
        // Only a string equal to an entry selects it; a number or any other type falls through to
        // the reset below.
        if (stored && stored->asString() && *stored->asString() == page->sideViews[i]) {
            page->lastIndexPath = uikit::IndexPath::make(std::int32_t(i), 0);
            return;
        }
    }
    // Nothing stored, or a plug-in no longer installed: the choice goes back to none.
    remember(page, runtime::send<std::string>(self, sels().identifierForName, std::string(kNoSideView)));
    runtime::send(self, sels().savePreferences);
    page->lastIndexPath = uikit::IndexPath::make(0, 0);
}

void setupTableView(Object* self, Sel)
{
    ChooserPage* page = chooser(self);
    // Takes the view's frame, so it must run after initForContentSize: has set the view.
    page->tblView = uikit::TableView::make(page->view()->frame(), uikit::TableViewStyle::Grouped);
    page->tblView->setBackgroundColor(uikit::Color::make(0.84f, 0.86f, 0.9f, 1).get());
    runtime::send(page->tblView.get(), sels().setDelegate, self);
    page->tblView->setDataSource(self);
    page->view()->addSubview(page->tblView);
}

std::int32_t numberOfSections(Object*, Sel, Object*) { return 1; }
std::int32_t numberOfRows(Object* self, Sel, Object*, std::int32_t) { return std::int32_t(chooser(self)->sideViews.size()); }
uikit::Float heightForRow(Object*, Sel, Object*, Object*) { return 40; }
std::string titleForHeader(Object*, Sel, Object*, std::int32_t) { return "Side Views"; }
std::string titleForFooter(Object*, Sel, Object*, std::int32_t) { return kFooter; }

Object* cellForRow(Object* self, Sel, Object* table, Object* path)
{
    const Selectors& k = sels();
    ChooserPage* page = chooser(self);
    const auto* at = static_cast<uikit::IndexPath*>(path);
    static const std::string reuse = "theCell";
    // A reusable cell is used when the table has one. Otherwise a new default-style cell is made
    // and handed back autoreleased.
    Object* cell = runtime::send<Object*>(table, k.dequeue, reuse);
    if (!cell) {
        Ref<Object> made = runtime::alloc(runtime::lookUpClass("UITableViewCell"));
        cell = runtime::send<Object*>(made.get(), k.initWithStyle, std::int32_t(0), reuse);
        if (!cell)
            return nullptr;
        cell = runtime::autorelease(Ref<Object>(cell).leak());
    }
    // A negative row is clamped to 0, and a row past the list draws an empty label instead of
    // indexing out of range.
    const std::size_t row = std::size_t(std::max(0, at->row));
    const std::string name = row < page->sideViews.size() ? runtime::send<std::string>(self, k.nameForValue, page->sideViews[row]) : std::string();
    runtime::send(runtime::send<Object*>(cell, k.textLabel), k.setText, name);
    // Only the index path equal to lastIndexPath gets the checkmark, so at most one row is marked.
    const bool marked = page->lastIndexPath && *page->lastIndexPath == *at;
    runtime::send(cell, k.setAccessoryType, marked ? kCheckmark : kNoAccessory);
    return cell;
}

void didSelectRow(Object* self, Sel, Object* table, Object* path)
{
    const Selectors& k = sels();
    // Keeps the page alive while it messages itself and reloads the table during the selection.
    Ref<Object> keep(self);
    ChooserPage* page = chooser(self);
    const auto* at = static_cast<uikit::IndexPath*>(path);
    page->lastIndexPath = uikit::IndexPath::make(at->row, at->section);
    // The choice is recovered from the selected cell's label text, then mapped back to an
    // identifier by name.
    Object* cell = runtime::send<Object*>(table, k.cellForRow, path);
    const std::string name = runtime::send<std::string>(runtime::send<Object*>(cell, k.textLabel), k.text);
    const std::string identifier = runtime::send<std::string>(self, k.identifierForName, name);
    // Without a settings copy, the checkmark still moves but the choice is only reported, because
    // remember and savePreferences then do nothing.
    if (!page->ombrelSettings.asDictionary())
        preferences::reportPreferenceError("the choice is shown but not stored: " + readSettingsForStore().refusal);
    remember(page, identifier);
    runtime::send(self, k.savePreferences);
    runtime::send(table, k.reloadData);
}

runtime::ClassBuilder& chooserMethods(runtime::ClassBuilder& b)
{
    // Both twins get the same methods and instance variables; title and navigationTitle share one
    // implementation.
    return b.method("initForContentSize:", &initForContentSize)
        .method("title", &title)
        .method("navigationTitle", &title)
        .method("getSideViews", &getSideViewsMap)
        .method("setupArrays", &setupArrays)
        .method("setupLastIndexPath", &setupLastIndexPath)
        .method("setupTableView", &setupTableView)
        .method("nameForValue:", &nameForValue)
        .method("identifierForName:", &identifierForName)
        .method("savePreferences", &savePreferences)
        .method("numberOfSectionsInTableView:", &numberOfSections)
        .method("tableView:numberOfRowsInSection:", &numberOfRows)
        .method("tableView:heightForRowAtIndexPath:", &heightForRow)
        .method("tableView:titleForHeaderInSection:", &titleForHeader)
        .method("tableView:titleForFooterInSection:", &titleForFooter)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .method("tableView:didSelectRowAtIndexPath:", &didSelectRow)
        .ivar<&ChooserPage::sideViews>("sideViews")
        .ivar<&ChooserPage::ombrelSettings>("ombrelSettings")
        .ivar<&ChooserPage::dict>("dict")
        .ivar<&ChooserPage::tblView>("tblView")
        .ivar<&ChooserPage::lastIndexPath>("lastIndexPath");
}

} // namespace

bool registerSideViewPages()
{
    // Without the Settings application's list class, no page is registered and false is returned.
    if (!chooserSuper())
        return false;
    runtime::ClassBuilder("SideViewsListController", "PSListController")
        .method("specifiers", &sideViewsSpecifiers)
        .method("setPreferenceValue:specifier:", &setCheckedPreferenceValue)
        .registerClass();
    for (const char* name : { "SideViewsLeftListController", "SideViewsRightListController" }) {
        runtime::ClassBuilder twin(name, "PSListController");
        // Instances are laid out as ChooserPage, which every chooser() cast depends on.
        twin.instancesOf<ChooserPage>();
        chooserMethods(twin).registerClass();
    }
    return true;
}

} // namespace ombrel::prefs
