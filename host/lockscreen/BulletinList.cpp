// "SBAwayBulletinListController": which items the lock screen shows, which one floats, and the
// list view's layout.
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/lockscreen/BulletinModel.h"
#include "host/lockscreen/Bulletins.h"
#include "platform/foundation/Utf8.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <algorithm>

namespace host {

using quartz::Float;
using quartz::Rect;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

BulletinListController* me(Object* self) { return static_cast<BulletinListController*>(self); }

Object* view(Object* self, Sel) { return me(self)->view.get(); }
ObjectList listItems(Object* self, Sel) { return me(self)->items; }
// Kept with a strong reference.
void setUnlockActionContext(Object* self, Sel, Object* context) { me(self)->unlockActionContext = context; }

// Compares by identity, not by content.
bool holds(const BulletinListController* c, Object* item)
{
    return std::any_of(c->items.begin(), c->items.end(), [&](const Ref<Object>& i) { return i.get() == item; });
}

// Forwards through the runtime with force false, so a replacement of the two-argument method also
// handles one-argument calls.
void setTableItemToFloat(Object* self, Sel, Object* item)
{
    static const Sel force("setTableItemToFloat:force:");
    runtime::send(self, force, item, false);
}

// Null clears the floating item; an item not in the list is ignored. Without force, asking for the
// current floating item does nothing; force reruns refresh even then.
void setTableItemToFloatForce(Object* self, Sel, Object* item, bool force)
{
    BulletinListController* c = me(self);
    if (item && !holds(c, item))
        return; // only what the lock screen shows can float
    if (c->floatingItem.get() == item && !force)
        return;
    c->floatingItem = item;
    c->refresh();
}

void observerRemoveBulletin(Object* self, Sel, Object*, Object* bulletin)
{
    static runtime::Class* bulletinClass = runtime::lookUpClass("BBBulletin");
    // Anything that is not a BBBulletin is ignored.
    if (!bulletinClass || !runtime::isKindOfClass(bulletin, bulletinClass))
        return;
    // Keeps the controller alive while removeItem runs.
    Ref<Object> protect(self);
    // Walks a copy because removeItem erases from items; only the first item holding the bulletin
    // loses it.
    for (const Ref<Object>& item : ObjectList(me(self)->items)) {
        if (isSystemAlertItem(item.get()))
            continue;
        auto& bulletins = static_cast<BulletinListItem*>(item.get())->bulletins;
        auto found = std::find_if(bulletins.begin(), bulletins.end(), [&](const Ref<Object>& b) { return b.get() == bulletin; });
        if (found == bulletins.end())
            continue;
        Ref<Object> gone = *found;
        bulletins.erase(found);
        auto* b = static_cast<Bulletin*>(gone.get());
        Trace::shared().record("bulletinRemoved", { { "app", b->sectionID }, { "title", b->title } });
        // An application item whose last bulletin goes leaves the list.
        if (bulletins.empty())
            me(self)->removeItem(item.get());
        return;
    }
}

// A new item: at the top of the list, floating when the list was empty.
void arrive(BulletinListController* c, Ref<Object> item)
{
    static const Sel toFloat("setTableItemToFloat:");
    // Taken before the insert: it tells whether the list already had items.
    const bool listShowing = !c->items.empty();
    // The row is built once, at the list view's current width; refresh only resizes it later.
    static_cast<BulletinListItem*>(item.get())->contentView = makeCellContentView(item.get(), c->view->bounds().size.width);
    c->items.insert(c->items.begin(), item);
    // This refresh places the new row in the table; the float message then moves it to the
    // floating cell or clears the floating item. Example: the first item on an empty list floats;
    // a second arrival sends null, so neither floats and both are table rows, newest on top.
    c->refresh();
    runtime::send(c, toFloat, listShowing ? nullptr : item.get());
}

std::string testApplication()
{
    // Messages when it is installed or when the profile lists no applications; otherwise the
    // profile's first application.
    const auto& apps = springBoard().profile.applications;
    if (springBoard().profile.application("com.apple.MobileSMS") || apps.empty())
        return "com.apple.MobileSMS";
    return apps.front().bundleIdentifier;
}

} // namespace

void BulletinListController::removeItem(Object* item)
{
    // An item not in the list is ignored.
    auto found = std::find_if(items.begin(), items.end(), [&](const Ref<Object>& i) { return i.get() == item; });
    if (found == items.end())
        return;
    // Holds the item past the erase so its row can still be taken out of its superview.
    Ref<Object> gone = *found;
    items.erase(found);
    if (floatingItem.get() == item)
        floatingItem = nullptr;
    if (auto& row = static_cast<BulletinListItem*>(gone.get())->contentView)
        row->removeFromSuperview();
    refresh();
}

void BulletinListController::refresh()
{
    static const Sel setHidden("setHidden:"), setFrame("setFrame:"), setAlpha("setAlpha:");
    // The floating item must be in the list; a stale or released one is dropped first.
    if (!holds(this, floatingItem.get()))
        floatingItem = nullptr;
    // With no items, the container and list view are hidden and the rows are left as they are.
    if (items.empty()) {
        container->setHidden(true);
        runtime::send(view, setHidden, true);
        return;
    }
    // Frame, hidden and alpha are set through runtime messages so replacements of these methods
    // see them; the frame goes back to stockFrame every time.
    runtime::send(view, setFrame, stockFrame);
    runtime::send(view, setHidden, false);
    runtime::send(view, setAlpha, Float(1));

    // A swipe may hold the container or the table aside: their x stays as it is.
    const Float w = view->bounds().size.width, h = view->bounds().size.height;
    Object* floating = floatingItem.get();
    // The container, at y 0 and full width, shows only while an item floats; that item's row is
    // resized to the cell and added to the floating cell.
    container->setHidden(!floating);
    container->setFrame(quartz::makeRect(container->frame().origin.x, 0, w, kBulletinRowHeight));
    if (floating) {
        auto& row = static_cast<BulletinListItem*>(floating)->contentView;
        if (row) {
            row->setFrame(quartz::makeRect(0, 0, w, kBulletinRowHeight));
            floatingCell->addSubview(row.get());
        }
    }
    // The table starts under the floating row and takes the rest of the height, never below 0.
    const Float top = floating ? kBulletinRowHeight : 0;
    table->setFrame(quartz::makeRect(table->frame().origin.x, top, w, std::max<Float>(0, h - top)));
    Float y = 0;
    // Rows stack from y 0 in list order, newest first, skipping the floating item and items
    // without a row. Example: with three items and the first floating, the second's row goes at 0
    // and the third's one row height below.
    for (const Ref<Object>& item : items) {
        auto& row = static_cast<BulletinListItem*>(item.get())->contentView;
        if (item.get() == floating || !row)
            continue;
        row->setFrame(quartz::makeRect(0, y, w, kBulletinRowHeight));
        if (row->superview() != table.get())
            table->addSubview(row.get());
        y += kBulletinRowHeight;
    }
    auto* t = static_cast<BulletinTable*>(table.get());
    t->setContentOffset(t->contentOffset()); // fewer rows: back within the content
}

void registerBulletinClasses()
{
    // Item, cell and view classes register before the controller.
    registerBulletinItemClasses();
    registerBulletinCellClass();
    registerBulletinViewClasses();
    if (wanted("SBAwayBulletinListController"))
        runtime::ClassBuilder("SBAwayBulletinListController", "NSObject")
            .instancesOf<BulletinListController>()
            .ivar<&BulletinListController::observer>("_observer")
            .method("view", &view)
            .method("listItems", &listItems)
            .method("observer:removeBulletin:", &observerRemoveBulletin)
            .method("setUnlockActionContext:", &setUnlockActionContext)
            .method("setTableItemToFloat:", &setTableItemToFloat)
            .method("setTableItemToFloat:force:", &setTableItemToFloatForce)
            .registerClass();
}

Ref<Object> makeBulletinListController(Rect listFrame)
{
    Ref<Object> made = runtime::alloc(runtime::lookUpClass("SBAwayBulletinListController"));
    BulletinListController* c = me(made.get());
    if (!c)
        return nullptr;
    const Float w = listFrame.size.width;
    // Kept so refresh can put the list back there each time it shows.
    c->stockFrame = listFrame;
    c->observer = runtime::alloc(runtime::lookUpClass("BBObserver"));
    c->view = uikit::View::make("SBAwayBulletinListView", listFrame);
    c->table = uikit::View::make("SBAwayBulletinTableView", quartz::makeRect(0, 0, w, listFrame.size.height));
    c->container = uikit::View::make(quartz::makeRect(0, 0, w, kBulletinRowHeight));
    auto wrapper = uikit::View::make(quartz::makeRect(0, 0, w, kBulletinRowHeight));
    c->floatingCell = uikit::View::make("SBAwayBulletinFloatingCell", quartz::makeRect(0, 0, w, kBulletinRowHeight));
    if (!c->view || !c->table || !c->floatingCell)
        return nullptr;
    c->table->setClipsToBounds(true);
    c->container->setHidden(true);
    // Builds the chain container -> wrapper -> floating cell, then adds the table after the
    // container inside the list view.
    c->container->addSubview(wrapper.get());
    wrapper->addSubview(c->floatingCell.get());
    c->view->addSubview(c->container.get());
    c->view->addSubview(c->table.get());
    static const Sel setHidden("setHidden:");
    // The list starts hidden; the first arrival's refresh shows it.
    runtime::send(c->view, setHidden, true);
    return made;
}

Status postBulletin(Object* listController, const std::string& app, const std::string& title, const std::string& message)
{
    BulletinListController* c = me(listController);
    // Checks in order: a list view, an installed application, then a title that is not blank after
    // UTF-8 repair; the message may be empty.
    if (!c || !c->view)
        return Status::failure("the lock screen has no bulletin list");
    if (!springBoard().profile.application(app))
        return Status::failure("no application \"" + foundation::repairedUTF8(app) + "\" is installed");
    std::string shownTitle = foundation::repairedUTF8(title);
    if (shownTitle.find_first_not_of(" \t\r\n") == std::string::npos)
        return Status::failure("a bulletin needs a title");
    Ref<Object> item = makeApplicationItem(c, makeBulletin(app, shownTitle, foundation::repairedUTF8(message)));
    if (!item)
        return Status::failure("this SpringBoard has no bulletin classes");
    arrive(c, item);
    // floating is true only when this item arrived on an empty list.
    Trace::shared().record("bulletinShown", { { "app", app }, { "title", shownTitle }, { "floating", c->floatingItem.get() == item.get() } });
    return {};
}

Status showSystemAlert(Object* listController, const std::string& text)
{
    BulletinListController* c = me(listController);
    if (!c || !c->view)
        return Status::failure("the lock screen has no bulletin list");
    std::string shownText = foundation::repairedUTF8(text);
    // Whitespace alone, after repair, counts as no text.
    if (shownText.find_first_not_of(" \t\r\n") == std::string::npos)
        return Status::failure("an alert needs a text");
    Ref<Object> item = makeSystemAlertItem(c, shownText);
    if (!item)
        return Status::failure("this SpringBoard has no system alert classes");
    arrive(c, item);
    Trace::shared().record("alertShown", { { "text", shownText }, { "floating", c->floatingItem.get() == item.get() } });
    return {};
}

void addTestBulletin(Object* listController)
{
    // Its Status is ignored; nothing is posted when the chosen application is not installed.
    postBulletin(listController, testApplication(), "Test Bulletin", "A notification to see how the lock screen shows it.");
}

std::int32_t bulletinCount(Object* listController)
{
    auto* c = me(listController);
    // 0 for a null controller; system alerts count too.
    return c ? std::int32_t(c->items.size()) : 0;
}

std::vector<ShownBulletin> shownBulletins(Object* listController)
{
    std::vector<ShownBulletin> out;
    auto* c = me(listController);
    if (!c)
        return out;
    for (const Ref<Object>& item : c->items) {
        ShownBulletin shown;
        shown.floating = c->floatingItem.get() == item.get();
        // An item without a first bulletin is reported as an alert with alertText as its title,
        // which is empty for an application item left with no bulletins.
        if (const Bulletin* b = firstBulletin(item.get())) {
            shown.app = b->sectionID;
            shown.title = b->title;
            shown.message = b->message;
        } else {
            shown.alert = true;
            shown.title = alertText(item.get());
        }
        out.push_back(std::move(shown));
    }
    return out;
}

std::optional<BulletinListState> bulletinListState(Object* listController)
{
    auto* c = me(listController);
    if (!c || !c->view)
        return std::nullopt;
    Rect f = c->view->frame();
    // Values go through decimal; nullopt when there is no controller or list view.
    return BulletinListState { decimal(f.origin.x), decimal(f.origin.y), decimal(f.size.width), decimal(f.size.height),
        c->view->isHidden(), decimal(c->view->alpha()) };
}

} // namespace host
