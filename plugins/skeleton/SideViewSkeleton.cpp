/*
 * Builds the runtime class that every side-view plug-in starts from. `startSkeletonClass` binds
 * the free functions below as the class's methods and declares its fields, and the plug-in adds
 * its own methods and registers the class. `init` reads the settings file into the view, sizes the
 * panel from those settings, builds the plug-in's list and then the table that shows it. After
 * that the table calls back into the delegate methods here for row heights, footers and
 * highlighting. The host's notifications reach the instance through the observers added in
 * `setupListeners` and removed in `dealloc`.
 */
#include "plugins/skeleton/SideViewSkeleton.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Send.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include <dlfcn.h>

namespace plugins {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// The settings file, always resolved through `hostPath` before it is read or written.
constexpr const char* kSettingsPath = "/var/mobile/Library/Preferences/com.qx.ombrel.plist";
constexpr Float kStatusBarHeight = 20;
constexpr Float kFooterHeight = 0.01f;
constexpr std::int32_t kPlainStyle = 0, kSelectionStyleNone = 0;

// Built once on first use by `sels()`. Each later call reuses these selectors instead of looking
// them up again.
struct Selectors {
    Sel initWithFrame { "initWithFrame:" }, initWithFrameStyle { "initWithFrame:style:" };
    Sel setDataSource { "setDataSource:" }, setDelegate { "setDelegate:" };
    Sel setAlwaysBounceVertical { "setAlwaysBounceVertical:" }, setBounces { "setBounces:" };
    Sel setShowsVerticalScrollIndicator { "setShowsVerticalScrollIndicator:" };
    Sel setCanCancelContentTouches { "setCanCancelContentTouches:" }, setDelaysContentTouches { "setDelaysContentTouches:" };
    Sel setSeparatorColor { "setSeparatorColor:" }, setContentOffsetAnimated { "setContentOffset:animated:" };
    Sel dequeue { "dequeueReusableCellWithIdentifier:" }, initWithStyle { "initWithStyle:reuseIdentifier:" };
    Sel contentView { "contentView" }, textLabel { "textLabel" }, detailTextLabel { "detailTextLabel" };
    Sel setSelectionStyle { "setSelectionStyle:" }, cellForRowAtIndexPath { "cellForRowAtIndexPath:" };
    Sel ombrelView { "ombrelView" }, identifier { "identifier" }, settings { "settings" };
    Sel setupArray { "setupArray" }, setupTableView { "setupTableView" }, setupListeners { "setupListeners" };
    Sel removeListeners { "removeListeners" }, writeOmbrelSettings { "writeOmbrelSettings" };
    Sel sideViewWillOpen { "sideViewWillOpen:" }, sideViewDidOpen { "sideViewDidOpen:" };
    Sel sideViewWillClose { "sideViewWillClose:" }, sideViewDidClose { "sideViewDidClose:" };
    Sel ombrelTouchesBegan { "ombrelTouchesBegan:" }, ombrelTouchesEnded { "ombrelTouchesEnded:" };
};
const Selectors& sels()
{
    // A plain static: the bundle may be unloaded, and its statics go with it (a heap table held by
    // one would be lost at every unload).
    static const Selectors s;
    return s;
}

// Only valid for objects of a class built by `startSkeletonClass`, whose instances have the
// `SideView` layout.
SideView* me(Object* o) { return static_cast<SideView*>(o); }
// Returns null for any object that is not a UIView or subclass, so callers can pass the raw result
// of a message straight in.
uikit::View* asView(Object* o)
{
    static runtime::Class* viewClass = runtime::lookUpClass("UIView");
    return runtime::isKindOfClass(o, viewClass) ? static_cast<uikit::View*>(o) : nullptr;
}

Ref<uikit::Color> grey(Float white, Float alpha) { return uikit::Color::white(white, alpha); }

// Colours the cell's content view rather than the cell itself. A cell whose content view is
// missing or not a view is left unchanged.
void paintCell(uikit::View* cell, Float white, Float alpha)
{
    if (uikit::View* content = asView(runtime::send<Object*>(cell, sels().contentView)))
        content->setBackgroundColor(grey(white, alpha).get());
}

// The six notifications and the methods they are sent to.
struct Listener {
    const char* name;
    // A member pointer into `Selectors`, resolved against `sels()` when the observers are added.
    Sel Selectors::*selector;
};
constexpr Listener kListeners[] = {
    { "sideViewWillOpen", &Selectors::sideViewWillOpen }, { "sideViewDidOpen", &Selectors::sideViewDidOpen },
    { "sideViewWillClose", &Selectors::sideViewWillClose }, { "sideViewDidClose", &Selectors::sideViewDidClose },
    { "ombrelTouchesBegan", &Selectors::ombrelTouchesBegan }, { "ombrelTouchesEnded", &Selectors::ombrelTouchesEnded },
};

// --- the operations ---

Object* init(Object* self, Sel)
{
    // A plain view first: the frame comes from mainFrame once the settings are read.
    Object* made = runtime::sendSuper<Object*>(runtime::classOf(self), self, sels().initWithFrame, Rect {});
    // A failed superclass init returns null here, before any listener is added or settings are
    // read.
    if (!made)
        return nullptr;
    SideView* view = me(made);
    // Observers are added before anything else, so the instance hears the host from the moment it
    // exists.
    runtime::send(view, sels().setupListeners);
    std::optional<std::string> path = foundation::hostPath(kSettingsPath);
    std::optional<Value> settings = path ? foundation::readPropertyList(*path) : std::nullopt;
    // A file that is missing, unreadable or not a dictionary at its top leaves the view with an
    // empty settings value.
    view->ombrelSettings = settings && settings->asDictionary() ? *settings : Value();
    // Must follow the settings read, because `mainFrame` consults "kHideStatusBar" in that copy.
    view->setFrame(view->mainFrame());
    view->setBackgroundColor(grey(kPanelWhite, kPanelAlpha).get());
    view->version = float(foundation::systemVersionNumber(foundation::systemVersionString()));
    // The plug-in's own list is built before the table that displays it is created and given this
    // view as data source.
    runtime::send(view, sels().setupArray);
    runtime::send(view, sels().setupTableView);
    return made;
}

// The shared instance lives for the process, so its code must too: the bundle is pinned in memory,
// and a later unload (the lock view's scan unloads every bundle it does not keep) leaves its classes
// in place instead of orphaning the instance.
Object* makeSharedInstance(Object* cls)
{
    // `dladdr` on this function finds the file of the bundle containing it. RTLD_NOLOAD only
    // re-opens the already loaded image, and RTLD_NODELETE keeps it mapped. When `dladdr` fails,
    // the instance is still made, but the bundle is not pinned.
    Dl_info image {};
    if (::dladdr(reinterpret_cast<const void*>(&makeSharedInstance), &image) && image.dli_fname)
        ::dlopen(image.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); // never closed
    static const Sel initSel("init");
    Ref<Object> fresh = runtime::alloc(static_cast<runtime::Class*>(cls));
    // The Ref released by `leak` is never balanced, so the shared instance is never freed.
    return Ref<Object>(runtime::send<Object*>(fresh.get(), initSel)).leak();
}

// Made once even under concurrent first calls: the static's own guard lets one caller run `init`
// while the others wait for it. A bundle holds one plug-in class, so one instance per bundle.
Object* sharedInstance(Object* cls, Sel)
{
    // The class passed on the first call decides the instance, and later calls return it whatever
    // `cls` they pass.
    static Object* const instance = makeSharedInstance(cls);
    return instance;
}

Rect mainFrame(Object* self, Sel) { return me(self)->mainFrame(); }
// Insets every edge by `p`. For example, r = (0, 20, 220, 460) with p = 10 gives (10, 30, 200,
// 440).
Rect mainFrameWithPadding(Object*, Sel, Rect r, Float p)
{
    return quartz::makeRect(r.origin.x + p, r.origin.y + p, r.size.width - 2 * p, r.size.height - 2 * p);
}
std::string ombrelSettingsPath(Object*, Sel) { return kSettingsPath; }
Value ombrelSettings(Object* self, Sel) { return me(self)->ombrelSettings; }
void setOmbrelSettings(Object* self, Sel, Value settings) { me(self)->ombrelSettings = std::move(settings); }

// Stores `value` under the plug-in's identifier in the settings copy, then rewrites the whole file
// from that copy.
void updateSettings(Object* self, Sel, Value value)
{
    // A plug-in whose `settings` answers null stores and writes nothing.
    if (runtime::send<Value>(self, sels().settings).isNull())
        return;
    me(self)->ombrelSettings.set(runtime::send<std::string>(self, sels().identifier), std::move(value));
    runtime::send(self, sels().writeOmbrelSettings);
}

// Writes the entire copy, not only the changed key. When the path cannot be resolved, nothing is
// written.
void writeOmbrelSettings(Object* self, Sel)
{
    if (std::optional<std::string> path = foundation::hostPath(kSettingsPath))
        foundation::writePropertyList(*path, me(self)->ombrelSettings);
}

void setupListeners(Object* self, Sel)
{
    for (const Listener& l : kListeners)
        foundation::NotificationCenter::defaultCenter().addObserver(self, sels().*l.selector, std::string(l.name));
}

// Removes every observation of this object, including all six added in `setupListeners`.
void removeListeners(Object* self, Sel) { foundation::NotificationCenter::defaultCenter().removeObserver(self); }

void ignoreNotification(Object*, Sel, Object*) { }

void sideViewDidClose(Object* self, Sel, Object* notification)
{
    // Each skeleton instance observes the same names, so only notifications whose object is this
    // view are acted on.
    if (static_cast<foundation::Notification*>(notification)->object.get() != self)
        return;
    // Scrolls the list back to its top without animation while the panel is closed, so it reopens
    // at the first row.
    runtime::send(me(self)->tableView.get(), sels().setContentOffsetAnimated, quartz::Point {}, false);
}

// The panel's superview, which is the window it was placed in. `ombrelView` asks that window for
// the lock view.
Object* ombrelWindow(Object* self, Sel) { return me(self)->superview(); }
Object* ombrelViewImp(Object* self, Sel) { return me(self)->ombrelView(); }
// The defaults a plug-in overrides: no settings, no settings controller, and a theme that always
// matches.
Value noSettings(Object*, Sel) { return {}; }
Object* noSettingsController(Object*, Sel) { return nullptr; }
bool matchUserTheme(Object*, Sel) { return true; }
void setupTableViewImp(Object* self, Sel) { me(self)->setupTableView(); }

// What the list asks the skeleton; the plug-in answers the rest (sections, rows, cells, headers,
// selection).
Float heightForRow(Object*, Sel, Object*, Object*) { return kRowHeight; }
Float heightForFooter(Object*, Sel, Object*, std::int32_t) { return kFooterHeight; }
// An empty transparent view. It is returned autoreleased because the table does not take ownership
// of a returned view.
Object* viewForFooter(Object*, Sel, Object*, std::int32_t)
{
    Ref<uikit::View> footer = uikit::View::make(Rect {});
    footer->setBackgroundColor(uikit::Color::clearColor());
    return runtime::autorelease(footer.leak());
}
// The previous highlight is cleared first, so at most one row is painted in the highlight colour.
// A row with no visible cell gives null, which `highlightCell` ignores.
void didHighlightRow(Object* self, Sel, Object* table, Object* indexPath)
{
    me(self)->clearHighlight();
    me(self)->highlightCell(asView(runtime::send<Object*>(table, sels().cellForRowAtIndexPath, indexPath)));
}
void didUnhighlightRow(Object* self, Sel, Object*, Object*) { me(self)->clearHighlight(); }
// Starting a scroll drops the highlight, so a dragged row does not stay lit.
void willBeginDragging(Object* self, Sel, Object*) { me(self)->clearHighlight(); }

// Detaches the table's data source and delegate before the references are dropped, so the table
// cannot call back into this object while it is being freed.
void dealloc(Object* self, Sel cmd)
{
    SideView* view = me(self);
    runtime::send(view, sels().removeListeners);
    if (view->tableView) {
        runtime::send(view->tableView.get(), sels().setDataSource, static_cast<Object*>(nullptr));
        runtime::send(view->tableView.get(), sels().setDelegate, static_cast<Object*>(nullptr));
    }
    view->tableView = nullptr;
    view->ombrelSettings = {};
    view->selectedCell = nullptr;
    // Releases the fields first, then lets the superclass free the object itself.
    runtime::sendSuper(runtime::classOf(self), self, cmd);
}

} // namespace

// The screen's bounds, moved down and shortened by the status bar unless "kHideStatusBar" is true,
// and narrowed to the panel width. For a 320×480 screen with the key absent, the result is (0, 20,
// 220, 460).
Rect SideView::mainFrame() const
{
    Rect f = uikit::Screen::main()->bounds();
    const Value* hide = ombrelSettings.find("kHideStatusBar");
    if (!hide || !hide->boolValue()) {
        f.origin.y += kStatusBarHeight;
        f.size.height -= kStatusBarHeight;
    }
    f.size.width = kPanelWidth;
    return f;
}

void SideView::setupTableView()
{
    const Selectors& s = sels();
    Rect f = frame();
    // The table is placed in the panel's own coordinates, so only the panel's origin is dropped
    // and its size is kept.
    f.origin.y = 0;
    Ref<Object> made = runtime::alloc(runtime::lookUpClass("UITableView"));
    // When init fails or returns a non-view, `tableView` stays null and the table is not
    // configured or added.
    tableView = Ref<uikit::View>(asView(runtime::send<Object*>(made.get(), s.initWithFrameStyle, f, kPlainStyle)));
    if (!tableView)
        return;
    // The panel answers the table's questions. The skeleton supplies heights, footers and
    // highlighting, and the plug-in supplies the rest.
    runtime::send(tableView.get(), s.setDataSource, static_cast<Object*>(this));
    runtime::send(tableView.get(), s.setDelegate, static_cast<Object*>(this));
    tableView->setUserInteractionEnabled(true);
    runtime::send(tableView.get(), s.setAlwaysBounceVertical, true);
    runtime::send(tableView.get(), s.setShowsVerticalScrollIndicator, false);
    tableView->setBackgroundColor(uikit::Color::clearColor());
    runtime::send(tableView.get(), s.setCanCancelContentTouches, true);
    // Touches reach the cells immediately, and a scroll can cancel them. This is what lets
    // `scrollViewWillBeginDragging:` clear a highlight that has just been drawn.
    runtime::send(tableView.get(), s.setDelaysContentTouches, false);
    runtime::send(tableView.get(), s.setSeparatorColor, grey(kSeparatorWhite, kSeparatorAlpha).get());
    addSubview(tableView.get());
}

void SideView::highlightCell(uikit::View* cell)
{
    if (!cell)
        return;
    // A weak reference, so a cell that is freed is not kept alive and is not repainted later by
    // `clearHighlight`.
    selectedCell = cell;
    paintCell(cell, kHighlightWhite, kHighlightAlpha);
}

void SideView::clearHighlight()
{
    if (uikit::View* cell = selectedCell.get())
        paintCell(cell, kCellWhite, kCellAlpha);
    selectedCell = nullptr;
}

// Every panel shares the single reuse identifier. `style` therefore only takes effect when a new
// cell is made, and a dequeued cell keeps the style it was created with.
Object* SideView::dequeueCell(Object* table, std::int32_t style)
{
    const Selectors& s = sels();
    static const std::string reuse = "theCell";
    if (Object* cell = runtime::send<Object*>(table, s.dequeue, reuse))
        return cell;
    Ref<Object> made = runtime::alloc(runtime::lookUpClass("UITableViewCell"));
    Object* cell = runtime::send<Object*>(made.get(), s.initWithStyle, style, reuse);
    if (!cell)
        return nullptr;
    // Styling is applied once at creation. Reused cells keep it, apart from the colour that
    // `highlightCell` and `clearHighlight` change.
    paintCell(asView(cell), kCellWhite, kCellAlpha);
    runtime::send(cell, s.setSelectionStyle, kSelectionStyleNone);
    auto* title = static_cast<uikit::Label*>(asView(runtime::send<Object*>(cell, s.textLabel)));
    if (title) {
        title->setFont(uikit::Font::make("AvenirNext-Light", 19).get());
        title->setTextColor(grey(kTextWhite, kTextAlpha).get());
    }
    // A new cell is handed back autoreleased, like one that came from the queue.
    return runtime::autorelease(Ref<Object>(cell).leak());
}

Object* SideView::ombrelView() const { return runtime::send<Object*>(superview(), sels().ombrelView); }

// When there is no lock view yet, or it lacks the selector, `perform` runs immediately on the
// caller's thread.
void SideView::runLockedAction(const std::string& action, std::function<void()> perform) const
{
    static const Sel door("runLockedAction:perform:");
    Object* lockView = ombrelView();
    if (lockView && runtime::respondsToSelector(lockView, door))
        runtime::send(lockView, door, action, std::move(perform));
    else
        perform();
}

// Every operation the skeleton binds. Four of the six notifications map to the no-op
// `ignoreNotification`, and only "sideViewDidClose:" does work. The fields are declared in the
// order version, ombrelSettings, tableView.
runtime::ClassBuilder& startSkeletonClass(runtime::ClassBuilder& builder)
{
    return builder.method("init", &init)
        .classMethod("sharedInstance", &sharedInstance)
        .method("mainFrame", &mainFrame)
        .method("mainFrame:WithPadding:", &mainFrameWithPadding)
        .method("ombrelSettingsPath", &ombrelSettingsPath)
        .method("ombrelSettings", &ombrelSettings)
        .method("setOmbrelSettings:", &setOmbrelSettings)
        .method("updateSettings:", &updateSettings)
        .method("writeOmbrelSettings", &writeOmbrelSettings)
        .method("setupListeners", &setupListeners)
        .method("removeListeners", &removeListeners)
        .method("sideViewWillOpen:", &ignoreNotification)
        .method("sideViewDidOpen:", &ignoreNotification)
        .method("sideViewWillClose:", &ignoreNotification)
        .method("sideViewDidClose:", &sideViewDidClose)
        .method("ombrelTouchesBegan:", &ignoreNotification)
        .method("ombrelTouchesEnded:", &ignoreNotification)
        .method("ombrelWindow", &ombrelWindow)
        .method("ombrelView", &ombrelViewImp)
        .method("settings", &noSettings)
        .method("settingsController", &noSettingsController)
        .method("matchUserTheme", &matchUserTheme)
        .method("setupTableView", &setupTableViewImp)
        .method("tableView:heightForRowAtIndexPath:", &heightForRow)
        .method("tableView:heightForFooterInSection:", &heightForFooter)
        .method("tableView:viewForFooterInSection:", &viewForFooter)
        .method("tableView:didHighlightRowAtIndexPath:", &didHighlightRow)
        .method("tableView:didUnhighlightRowAtIndexPath:", &didUnhighlightRow)
        .method("scrollViewWillBeginDragging:", &willBeginDragging)
        .method("dealloc", &dealloc)
        .ivar<&SideView::version>("version")
        .ivar<&SideView::ombrelSettings>("ombrelSettings")
        .ivar<&SideView::tableView>("tableView");
}

// Kept separate from `startSkeletonClass`, so the plug-in can declare its own list field before
// this one.
runtime::ClassBuilder& addSelectedCellField(runtime::ClassBuilder& builder)
{
    return builder.ivar<&SideView::selectedCell>("selectedCell");
}

} // namespace plugins
