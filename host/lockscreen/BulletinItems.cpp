// The list's items, their bulletins and system alerts.
#include "host/SpringBoard.h"
#include "host/Trace.h"
#include "host/lockscreen/BulletinModel.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"

namespace host {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

Bulletin* asBulletin(Object* o) { return static_cast<Bulletin*>(o); }
// Each accessor returns a copy of its field.
std::string sectionID(Object* self, Sel) { return asBulletin(self)->sectionID; }
std::string title(Object* self, Sel) { return asBulletin(self)->title; }
std::string message(Object* self, Sel) { return asBulletin(self)->message; }

// A copy: whoever walks the list may remove bulletins meanwhile.
ObjectList itemBulletins(Object* self, Sel) { return static_cast<BulletinListItem*>(self)->bulletins; }
// Returns the alert without retaining it; the item's strong reference keeps it alive.
Object* currentAlert(Object* self, Sel) { return static_cast<SystemAlertItem*>(self)->alert.get(); }

std::string alertMessage(Object* self, Sel) { return static_cast<SystemAlert*>(self)->message; }

// The alert goes, and its item with it, whatever list it was in.
void dismiss(Object* self, Sel)
{
    // Keeps the alert alive to the end: removing the item can release the item's strong reference
    // to it, and the trace still reads its message.
    Ref<Object> protect(self);
    auto* alert = static_cast<SystemAlert*>(self);
    Ref<Object> item = alert->item.get();
    if (!item)
        return;
    // Clearing the back link first makes a second dismiss return early at the check above.
    alert->item = nullptr;
    // The controller link is weak; when the controller is gone, the item is only unlinked here.
    // removeItem also clears floating and refreshes.
    if (auto* controller = static_cast<BulletinListController*>(static_cast<BulletinListItem*>(item.get())->controller.get()))
        controller->removeItem(item.get());
    Trace::shared().record("alertDismissed", { { "text", alert->message } });
}

// Allocates by class name and casts without checking the type; callers test the result for null.
template<class T>
Ref<T> made(const char* className)
{
    Ref<Object> o = runtime::alloc(runtime::lookUpClass(className));
    return Ref<T>(static_cast<T*>(o.get()));
}

} // namespace

void registerBulletinItemClasses()
{
    if (wanted("BBBulletin"))
        runtime::ClassBuilder("BBBulletin", "NSObject")
            .instancesOf<Bulletin>()
            .method("sectionID", &sectionID)
            .method("title", &title)
            .method("message", &message)
            .registerClass();
    // A class with no methods of its own, allocated as the controller's _observer.
    if (wanted("BBObserver"))
        runtime::ClassBuilder("BBObserver", "NSObject").instancesOf<Object>().registerClass();
    if (wanted("SBAwayBulletinListItem"))
        runtime::ClassBuilder("SBAwayBulletinListItem", "NSObject")
            .instancesOf<BulletinListItem>()
            .method("bulletins", &itemBulletins)
            .registerClass();
    // A system alert item answers bulletins too, with the list that makeSystemAlertItem leaves
    // empty.
    if (wanted("SBAwaySystemAlertItem"))
        runtime::ClassBuilder("SBAwaySystemAlertItem", "NSObject")
            .instancesOf<SystemAlertItem>()
            .method("bulletins", &itemBulletins)
            .method("currentAlert", &currentAlert)
            .registerClass();
    if (wanted("SBAlertItem"))
        runtime::ClassBuilder("SBAlertItem", "NSObject")
            .instancesOf<SystemAlert>()
            .method("message", &alertMessage)
            .method("dismiss", &dismiss)
            .registerClass();
}

// Null when BBBulletin is not registered; texts are stored as given, and postBulletin repairs them
// before calling.
Ref<Object> makeBulletin(const std::string& app, const std::string& titleText, const std::string& messageText)
{
    Ref<Bulletin> b = made<Bulletin>("BBBulletin");
    if (!b)
        return nullptr;
    b->sectionID = app;
    b->title = titleText;
    b->message = messageText;
    return Ref<Object>(b.get());
}

Ref<Object> makeApplicationItem(Object* controller, Ref<Object> bulletin)
{
    Ref<BulletinListItem> item = made<BulletinListItem>("SBAwayBulletinListItem");
    // The bulletin is checked after allocation, so a missing bulletin also gives null.
    if (!item || !bulletin)
        return nullptr;
    item->controller = controller;
    item->bulletins.push_back(std::move(bulletin));
    return Ref<Object>(item.get());
}

Ref<Object> makeSystemAlertItem(Object* controller, const std::string& text)
{
    Ref<SystemAlertItem> item = made<SystemAlertItem>("SBAwaySystemAlertItem");
    Ref<SystemAlert> alert = made<SystemAlert>("SBAlertItem");
    if (!item || !alert)
        return nullptr;
    alert->message = text;
    // The item owns the alert and the alert links back weakly, so the pair forms no reference
    // cycle; the controller link is weak as well.
    alert->item = item.get();
    item->alert = alert.get();
    item->controller = controller;
    return Ref<Object>(item.get());
}

bool isSystemAlertItem(Object* item)
{
    // Looked up once; false for every item when the class is not registered.
    static runtime::Class* cls = runtime::lookUpClass("SBAwaySystemAlertItem");
    return cls && runtime::isKindOfClass(item, cls);
}

const Bulletin* firstBulletin(Object* item)
{
    if (!item || isSystemAlertItem(item))
        return nullptr;
    auto* i = static_cast<BulletinListItem*>(item);
    return i->bulletins.empty() ? nullptr : asBulletin(i->bulletins.front().get());
}

std::string alertText(Object* item)
{
    // Empty for an application item, and for a system alert item whose alert is gone.
    if (!isSystemAlertItem(item))
        return {};
    auto* alert = static_cast<SystemAlert*>(static_cast<SystemAlertItem*>(item)->alert.get());
    return alert ? alert->message : std::string();
}

} // namespace host
