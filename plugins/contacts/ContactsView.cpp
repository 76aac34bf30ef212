// "ContactsView": the contacts side view. The panel lists the favourites (when there are any) and
// every contact of the address book; a tap on a contact offers, on an action sheet over the lock
// screen, to call or text each number and to mail each address, without unlocking.
#include "plugins/PluginIdentifiers.h"
#include "plugins/contacts/ContactRecords.h"
#include "plugins/skeleton/PluginLog.h"
#include "plugins/skeleton/SideViewSkeleton.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Send.h"
#include "platform/services/Telephony.h"
#include "platform/uikit/Color.h"
#include "platform/uikit/Label.h"
#include <map>
#include <optional>
#include <vector>

namespace plugins {
namespace {

using contacts::ButtonAction;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using Objects = std::vector<Ref<Object>>;
using Texts = std::vector<std::string>;

// Cell style passed to SideView::dequeueCell in cellForRow, and sheet style passed to
// setActionSheetStyle: in contactPerson.
constexpr std::int32_t kValue1CellStyle = 1, kBlackTranslucentSheet = 2;
// Header geometry shared by heightForHeader and viewForHeader: a 35-point header whose 18-point
// label starts 8 points down, which leaves 9 points below the label.
constexpr Float kHeaderHeight = 35, kHeaderLabelY = 8, kHeaderLabelHeight = 18;
// Alignment value handed to the header label's setTextAlignment in viewForHeader.
constexpr std::int32_t kCentred = 1;

// Instances come from the runtime class registered at the end of this file, so each method below
// can cast its `self` back with me().
class ContactsView : public SideView {
public:
    // Filled only by listedContacts from `unlisted`. Until the list first asks for rows it stays
    // empty, even though the people have already been read.
    Texts contacts; // records of every person, sorted
    Texts faves;    // records of the favourites, in the favourites list's order
    // The people read in init, until the list first asks for its rows: then they become
    // `contacts`. A set-up makes and releases several instances only to ask who they are, and
    // those never pay for making and ordering 10,000 rows.
    std::optional<std::vector<contacts::ListedPerson>> unlisted;
    // The controller and view of the newest compose sheet's container. composeFinished clears them
    // only when the finishing sheet came from this container, so an older sheet finishing leaves
    // them pointing at the newer one.
    Ref<Object> viewControllerContainer;
    Ref<uikit::View> viewControllerContainerView;
    // Every sheet's container in the lock window, the newest last. A sheet can come while another
    // is up (a mail asked for before the passcode shows once it is typed); each container must go
    // with its own sheet, or it would lie over the lock screen and take every touch.
    std::vector<Ref<uikit::View>> containerViews;

    // A sheet's container still in the lock window goes with the panel.
    ~ContactsView() override
    {
        // This also lifts off the lock window any container whose sheet never reported that it
        // finished.
        for (const Ref<uikit::View>& container : containerViews)
            container->removeFromSuperview();
    }

    // With any favourites, section 0 is the favourites and section 1 is every contact. With none,
    // the single section 0 is every contact.
    bool hasFavourites() const { return !faves.empty(); }
    // Example: with three favourites, section(0) gives `faves` and section(1) gives the contacts.
    // With none, section(0) gives the contacts.
    const Texts& section(std::int32_t s) { return hasFavourites() && s == 0 ? faves : listedContacts(); }
    // The first call after setupArray turns the stored people into sorted records. Later calls
    // return the cached vector until setupArray stores a fresh read.
    const Texts& listedContacts()
    {
        if (unlisted) {
            // Moving out leaves an emptied vector inside the optional. The reset then empties the
            // optional itself, so the rows are built once per read.
            contacts = contacts::contactRecords(std::move(*unlisted));
            unlisted.reset();
        }
        return contacts;
    }
};

// Built once and shared by every function here. send dispatches by these names, so each must match
// the host's method name exactly.
struct Selectors {
    Sel sharedInstance { "sharedInstance" }, entries { "entries" }, displayName { "displayName" }, abUid { "_abUid" };
    Sel allPeople { "allPeople" }, recordID { "recordID" }, phoneNumbers { "phoneNumbers" }, emails { "emails" };
    Sel row { "row" }, section { "section" }, cellForRowAtIndexPath { "cellForRowAtIndexPath:" };
    Sel textLabel { "textLabel" }, detailTextLabel { "detailTextLabel" }, bounds { "bounds" };
    Sel initWithTitle { "initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:" };
    Sel addButtonWithTitle { "addButtonWithTitle:" }, setCancelButtonIndex { "setCancelButtonIndex:" };
    Sel setActionSheetStyle { "setActionSheetStyle:" }, showInView { "showInView:" };
    Sel buttonTitleAtIndex { "buttonTitleAtIndex:" }, numberOfButtons { "numberOfButtons" };
    Sel trackDisabled { "trackDisabled" }, enableSleep { "enableSleep:" }, disableResignResponder { "disableResignResponder:" };
    Sel displayStack { "displayStack" }, topApplication { "topApplication" }, popDisplay { "popDisplay:" };
    Sel clearDisplaySettings { "clearDisplaySettings" }, clearActivationSettings { "clearActivationSettings" };
    Sel clearDeactivationSettings { "clearDeactivationSettings" }, sharedApplication { "sharedApplication" };
    Sel quitTopApplication { "quitTopApplication:" }, canSendText { "canSendText" }, canSendMail { "canSendMail" };
    Sel init { "init" }, setView { "setView:" }, setRecipients { "setRecipients:" }, setToRecipients { "setToRecipients:" };
    Sel setMessageComposeDelegate { "setMessageComposeDelegate:" }, setMailComposeDelegate { "setMailComposeDelegate:" };
    Sel presentViewController { "presentViewController:animated:completion:" };
    Sel dismissViewController { "dismissViewControllerAnimated:completion:" };
    Sel presentingViewController { "presentingViewController" }, view { "view" };
    Sel getAllContacts { "getAllContacts" }, numbersForContact { "numbersForContact:" }, emailsForContact { "emailsForContact:" };
    Sel favoritesArray { "favoritesArray" }, contactDisplayNames { "contactDisplayNames" }, contactPerson { "contactPerson:" };
    Sel callNumber { "callNumber:" }, textNumber { "textNumber:" }, sendEmail { "sendEmail:" };
};
const Selectors& sels()
{
    // A plain static: the bundle may be unloaded, and its statics go with it (a heap table held by
    // one would be lost at every unload).
    static const Selectors s;
    return s;
}

ContactsView* me(Object* o) { return static_cast<ContactsView*>(o); }

runtime::Class* hostClass(const char* name) { return runtime::lookUpClass(name); }

uikit::Label* label(Object* cell, Sel which)
{
    // Looked up once, at the first call, and kept for later calls.
    static runtime::Class* labelClass = runtime::lookUpClass("UILabel");
    Object* l = runtime::send<Object*>(cell, which);
    // Yields null unless the cell's view really is a label, so every caller tests the result
    // before setText or text.
    return runtime::isKindOfClass(l, labelClass) ? static_cast<uikit::Label*>(l) : nullptr;
}

// --- the address book ---

std::string identifier(Object*, Sel) { return plugins::kContactsIdentifier; }
std::string name(Object*, Sel) { return "Contacts"; }

// Each favourite becomes a record of its display name and its address-book uid as decimal text, in
// the manager's entry order. Favourite rows therefore split back just as contact rows do.
Texts favoritesArray(Object*, Sel)
{
    const Selectors& s = sels();
    Object* manager = runtime::send<Object*>(hostClass("ABFavoritesListManager"), s.sharedInstance);
    Texts records;
    for (const Ref<Object>& entry : runtime::send<Objects>(manager, s.entries))
        records.push_back(contacts::makeRecord(runtime::send<std::string>(entry.get(), s.displayName),
            std::to_string(runtime::send<std::int32_t>(entry.get(), s.abUid))));
    return records;
}

// Identifier text to {"id", "name", "numbers", "emails"}; asked afresh every time.
foundation::Value getAllContacts(Object*, Sel)
{
    using foundation::Value;
    const Selectors& s = sels();
    Value::Dictionary map;
    // The whole map is rebuilt from every person on each call, keyed by record number as decimal
    // text. A later person with the same number overwrites the earlier entry.
    for (const Ref<Object>& person : runtime::send<Objects>(hostClass("IMPerson"), s.allPeople)) {
        std::string id = std::to_string(runtime::send<std::int32_t>(person.get(), s.recordID));
        // Turns a list of texts into an array of string values, keeping order and duplicates.
        auto texts = [](const Texts& list) {
            Value::Array out;
            for (const std::string& t : list)
                out.push_back(Value::string(t));
            return Value::array(std::move(out));
        };
        map[id] = Value::dictionary({ { "id", Value::string(id) },
            { "name", Value::string(runtime::send<std::string>(person.get(), s.displayName)) },
            { "numbers", texts(runtime::send<Texts>(person.get(), s.phoneNumbers)) },
            { "emails", texts(runtime::send<Texts>(person.get(), s.emails)) } });
    }
    // An address book with no people gives a default Value rather than an empty dictionary.
    return map.empty() ? Value() : Value::dictionary(std::move(map));
}

// A missing or non-array list gives an empty result. A non-string element becomes an empty text in
// its place, so positions are kept: ["555", 7] gives {"555", ""}.
Texts textsOf(const foundation::Value* list)
{
    Texts out;
    if (const auto* array = list ? list->asArray() : nullptr)
        for (const foundation::Value& v : *array)
            out.push_back(v.asString() ? *v.asString() : std::string());
    return out;
}

Texts entryList(Object* self, const std::string& id, const char* key)
{
    // Goes through the getAllContacts selector, so each lookup rebuilds the whole map; one tap's
    // number and address lookups build it twice. An id with no entry, such as the empty id from a
    // cell without a detail label, gives an empty list.
    foundation::Value map = runtime::send<foundation::Value>(self, sels().getAllContacts);
    const foundation::Value* entry = map.find(id);
    return textsOf(entry ? entry->find(key) : nullptr);
}
Texts numbersForContact(Object* self, Sel, std::string id) { return entryList(self, id, "numbers"); }
Texts emailsForContact(Object* self, Sel, std::string id) { return entryList(self, id, "emails"); }
// Builds the entire contact map only to test that it holds at least one person.
bool contactsExist(Object* self, Sel) { return runtime::send<foundation::Value>(self, sels().getAllContacts).count() > 0; }

// The rows need only names and record numbers: the contact map, with every number and address,
// is built only when a tap asks for one person's.
std::vector<contacts::ListedPerson> readPeople()
{
    const Selectors& s = sels();
    Objects all = runtime::send<Objects>(hostClass("IMPerson"), s.allPeople);
    std::vector<contacts::ListedPerson> people;
    // One slot per person, as every person yields exactly one entry here.
    people.reserve(all.size());
    for (const Ref<Object>& person : all)
        people.push_back({ runtime::send<std::int32_t>(person.get(), s.recordID), runtime::send<std::string>(person.get(), s.displayName) });
    return people;
}

// Reads and sorts afresh on each call, independent of the panel's cached rows.
Texts contactDisplayNames(Object*, Sel) { return contacts::contactRecords(readPeople()); }

void setupArray(Object* self, Sel)
{
    // Read now, as the panel's data is taken in init; made into the sorted rows of
    // contactDisplayNames when the list first asks for them.
    me(self)->unlisted = readPeople();
    // Favourites become records at once, because hasFavourites, and so the section count, depends
    // on them before any row is asked for.
    me(self)->faves = runtime::send<Texts>(self, sels().favoritesArray);
}

// --- the list ---

std::int32_t numberOfSections(Object* self, Sel, Object*) { return me(self)->hasFavourites() ? 2 : 1; }
// Asking for the contacts section's count is what first builds `contacts` from `unlisted`.
std::int32_t numberOfRows(Object* self, Sel, Object*, std::int32_t s) { return std::int32_t(me(self)->section(s).size()); }
// Shared by the plain title and the custom header view, so both always agree.
std::string headerTitle(const ContactsView* view, std::int32_t s) { return view->hasFavourites() && s == 0 ? "Favorites" : "Contacts"; }
std::string titleForHeader(Object* self, Sel, Object*, std::int32_t s) { return headerTitle(me(self), s); }
Float heightForHeader(Object*, Sel, Object*, std::int32_t) { return kHeaderHeight; }

Object* viewForHeader(Object* self, Sel, Object* table, std::int32_t s)
{
    // The header spans the table's full width, read from its bounds at each call.
    Float width = runtime::send<Rect>(table, sels().bounds).size.width;
    Ref<uikit::View> header = uikit::View::make(quartz::makeRect(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(uikit::Color::white(0, 0.3f).get());
    Ref<uikit::Label> title = uikit::Label::make(quartz::makeRect(0, kHeaderLabelY, width, kHeaderLabelHeight));
    title->setText(headerTitle(me(self), s));
    title->setTextColor(uikit::Color::white(kTextWhite, kTextAlpha).get());
    title->setTextAlignment(kCentred);
    title->setBackgroundColor(uikit::Color::clearColor());
    header->addSubview(title.get());
    return runtime::autorelease(header.leak());
}

Object* cellForRow(Object* self, Sel, Object* table, Object* indexPath)
{
    const Selectors& s = sels();
    Object* cell = SideView::dequeueCell(table, kValue1CellStyle);
    // The detail label carries the identifier to the action sheet, unseen.
    uikit::Label* detail = label(cell, s.detailTextLabel);
    // The label is both hidden and fully transparent, so the id never shows, whatever the cell
    // style draws.
    if (detail) {
        detail->setHidden(true);
        detail->setAlpha(0);
    }
    // A row beyond the section's records leaves the reused cell's labels as they were dequeued.
    const Texts& records = me(self)->section(runtime::send<std::int32_t>(indexPath, s.section));
    auto row = std::size_t(runtime::send<std::int32_t>(indexPath, s.row));
    if (row < records.size()) {
        // Part 0 of the record is the name shown; part 1 is the record number as text, which
        // contactPerson reads back from the hidden label.
        auto [personName, id] = contacts::splitRecord(records[row]);
        if (uikit::Label* title = label(cell, s.textLabel))
            title->setText(personName);
        if (detail)
            detail->setText(id);
    }
    return cell;
}

void didSelectRow(Object* self, Sel, Object* table, Object* indexPath)
{
    // The person is known only through the cell the table returns for this path: contactPerson
    // reads the name and id from its labels.
    runtime::send(self, sels().contactPerson, runtime::send<Object*>(table, sels().cellForRowAtIndexPath, indexPath));
}

// --- the action sheet and its actions ---

void contactPerson(Object* self, Sel, Object* cell)
{
    const Selectors& s = sels();
    uikit::Label* title = label(cell, s.textLabel);
    uikit::Label* detail = label(cell, s.detailTextLabel);
    // A missing label gives an empty name or id. An empty id finds no entry, so no numbers or
    // addresses are looked up for it.
    std::string personName = title ? title->text() : std::string(), id = detail ? detail->text() : std::string();
    // Text buttons are asked for only at version 6 or later.
    contacts::SheetButtons buttons = contacts::sheetButtons(runtime::send<Texts>(self, s.numbersForContact, id),
        runtime::send<Texts>(self, s.emailsForContact, id), me(self)->version >= 6);
    Ref<Object> made = runtime::alloc(hostClass("UIActionSheet"));
    // No other titles are passed at init; the remaining buttons are added one by one, in order,
    // below.
    Ref<Object> sheet(runtime::send<Object*>(made.get(), s.initWithTitle, personName, self, std::string(), buttons.main, Texts {}));
    for (const std::string& b : buttons.others)
        runtime::send<std::int32_t>(sheet.get(), s.addButtonWithTitle, b);
    // The last button becomes the cancel button. Example: a main button plus three added ones
    // makes numberOfButtons 4, so index 3 is cancel.
    runtime::send(sheet.get(), s.setCancelButtonIndex, runtime::send<std::int32_t>(sheet.get(), s.numberOfButtons) - 1);
    runtime::send(sheet.get(), s.setActionSheetStyle, kBlackTranslucentSheet);
    // Shown in the panel's superview, the window the panel sits in.
    runtime::send(sheet.get(), s.showInView, me(self)->superview());
}

void clickedButton(Object* self, Sel, Object* sheet, std::int32_t index)
{
    const Selectors& s = sels();
    // The action comes from the tapped button's title, not its index, so it does not depend on
    // where sheetButtons placed the button.
    auto [action, target] = contacts::buttonAction(runtime::send<std::string>(sheet, s.buttonTitleAtIndex, index), me(self)->version >= 6);
    // The defaults describe a call; the Text and Mail case replaces both.
    Sel start = s.callNumber;
    const char* name = "call";
    switch (action) {
    case ButtonAction::None:
        return;
    case ButtonAction::Call:
        break;
    case ButtonAction::Text:
    case ButtonAction::Mail: {
        // A phone that cannot send texts (or mail) starts nothing, so nothing asks.
        const bool text = action == ButtonAction::Text;
        const char* sheetClass = text ? "MFMessageComposeViewController" : "MFMailComposeViewController";
        if (!runtime::send<bool>(hostClass(sheetClass), text ? s.canSendText : s.canSendMail)) {
            // The lock view gets trackDisabled even when nothing starts, as callNumber and
            // showComposeSheet send it when they run.
            runtime::send(me(self)->ombrelView(), s.trackDisabled);
            return;
        }
        start = text ? s.textNumber : s.sendEmail;
        name = text ? "message" : "mail";
        break;
    }
    }
    // The panel is held weakly, so the pending action does not keep it alive.
    runtime::WeakRef<Object> weak(self);
    // The action's name is "call", "message" or "mail". The closure sends the chosen selector by
    // name, reaching callNumber:, textNumber: or sendEmail: with the number or address.
    me(self)->runLockedAction(name, [weak, start, to = target] { runtime::send(weak.get(), start, to); });
}

// Exposes the dialling-character filter to the host under the strippedString: selector.
std::string strippedString(Object*, Sel, std::string text) { return contacts::strippedString(text); }

void callNumber(Object* self, Sel, std::string number)
{
    const Selectors& s = sels();
    Object* lockView = me(self)->ombrelView();
    runtime::send(lockView, s.trackDisabled);
    // At version 6 or later the top application is quit through the shared UIApplication. Before
    // that, its display, activation and deactivation settings are cleared and it is popped off the
    // lock view's display stack.
    if (me(self)->version >= 6) {
        runtime::send(runtime::send<Object*>(hostClass("UIApplication"), s.sharedApplication), s.quitTopApplication,
            static_cast<Object*>(nullptr));
    } else {
        Object* stack = runtime::send<Object*>(lockView, s.displayStack);
        // With no top application, nothing is popped; the number is still dialled.
        if (Object* top = runtime::send<Object*>(stack, s.topApplication)) {
            runtime::send(top, s.clearDisplaySettings);
            runtime::send(top, s.clearActivationSettings);
            runtime::send(top, s.clearDeactivationSettings);
            runtime::send(stack, s.popDisplay, top);
        }
    }
    services::CTCallDial(number);
}

// Ends every call in the call list, not only one started here.
void disconnectCall(Object*, Sel) { services::CTCallListDisconnectAll(); }

// Shows the message or mail sheet over the lock window, from a container controller made for it.
void showComposeSheet(Object* self, const char* className, Sel canSend, Sel setRecipients, Sel setDelegate, const std::string& to)
{
    const Selectors& s = sels();
    ContactsView* view = me(self);
    Object* lockView = view->ombrelView();
    runtime::send(lockView, s.trackDisabled);
    runtime::Class* sheetClass = hostClass(className);
    // Checked again here because textNumber: and sendEmail: can be reached by selector without
    // clickedButton's check.
    if (!runtime::send<bool>(sheetClass, canSend))
        return;
    uikit::View* window = view->superview();
    // Each sheet gets a fresh container. The members are overwritten, while an older container
    // stays tracked in containerViews.
    view->viewControllerContainer = Ref<Object>(runtime::send<Object*>(runtime::alloc(hostClass("UIViewController")).get(), s.init));
    // The container covers the window's frame. With no window it gets an empty rect and is not
    // added, yet it is still tracked.
    view->viewControllerContainerView = uikit::View::make(window ? window->frame() : Rect {});
    if (window)
        window->addSubview(view->viewControllerContainerView.get());
    // Tracked so that composeFinished, or the destructor, removes exactly this container.
    view->containerViews.push_back(view->viewControllerContainerView);
    runtime::send(view->viewControllerContainer.get(), s.setView, view->viewControllerContainerView.get());
    Ref<Object> sheet(runtime::send<Object*>(runtime::alloc(sheetClass).get(), s.init));
    runtime::send(sheet.get(), setDelegate, self);
    // The one number or address is the only recipient.
    runtime::send(sheet.get(), setRecipients, Texts { to });
    // While a sheet is up, the screen does not sleep and the lock view keeps from resigning first
    // responder. composeFinished undoes both only when the last container is gone.
    runtime::send(lockView, s.enableSleep, false);
    runtime::send(lockView, s.disableResignResponder, true);
    runtime::send(view->viewControllerContainer.get(), s.presentViewController, sheet.get(), true, std::function<void()>());
}

void textNumber(Object* self, Sel, std::string number)
{
    const Selectors& s = sels();
    showComposeSheet(self, "MFMessageComposeViewController", s.canSendText, s.setRecipients, s.setMessageComposeDelegate, number);
}

void sendEmail(Object* self, Sel, std::string address)
{
    const Selectors& s = sels();
    showComposeSheet(self, "MFMailComposeViewController", s.canSendMail, s.setToRecipients, s.setMailComposeDelegate, address);
}

// The sheet finished, whatever its result: dismiss it, then clean up and let the screen dim again.
void composeFinished(Object* self, Object* sheet)
{
    // Holds the panel until the dismissal's completion has run.
    Ref<Object> keep(self);
    // The container this sheet was presented from, which need not be the newest.
    Object* presenter = runtime::send<Object*>(sheet, sels().presentingViewController);
    // The container is found through the sheet's presenter, so the one removed is the one this
    // sheet came from.
    Ref<uikit::View> container(static_cast<uikit::View*>(runtime::send<Object*>(presenter, sels().view)));
    runtime::send(sheet, sels().dismissViewController, true, std::function<void()>([keep, container] {
        ContactsView* view = me(keep.get());
        if (container)
            container->removeFromSuperview();
        // Removes this container from the tracked list so a later check sees only sheets still up.
        std::erase(view->containerViews, container);
        // The members are cleared only when this sheet's container is the newest one.
        if (view->viewControllerContainerView == container) {
            view->viewControllerContainerView = nullptr;
            view->viewControllerContainer = nullptr;
        }
        if (!view->containerViews.empty())
            return; // another sheet is still up: the screen stays awake and its keyboard stays
        Object* lockView = view->ombrelView();
        runtime::send(lockView, sels().enableSleep, true);
        runtime::send(lockView, sels().disableResignResponder, false);
    }));
}
// Both delegate callbacks ignore the result, and mail also ignores its error; each cleans up the
// same way.
void messageFinished(Object* self, Sel, Object* sheet, std::int32_t) { composeFinished(self, sheet); }
void mailFinished(Object* self, Sel, Object* sheet, std::int32_t, Object*) { composeFinished(self, sheet); }

// Registers the ContactsView class once, at load, as a UIView subclass: the skeleton's methods,
// then the selectors the host and the table call, and the fields exposed as ivars by name.
[[maybe_unused]] const bool g_registered = [] {
    runtime::ClassBuilder builder("ContactsView", "UIView");
    builder.instancesOf<ContactsView>();
    startSkeletonClass(builder)
        .method("identifier", &identifier)
        .method("name", &name)
        .method("setupArray", &setupArray)
        .method("favoritesArray", &favoritesArray)
        .method("getAllContacts", &getAllContacts)
        .method("contactDisplayNames", &contactDisplayNames)
        .method("numbersForContact:", &numbersForContact)
        .method("emailsForContact:", &emailsForContact)
        .method("contactsExist", &contactsExist)
        .method("contactPerson:", &contactPerson)
        .method("actionSheet:clickedButtonAtIndex:", &clickedButton)
        .method("strippedString:", &strippedString)
        .method("callNumber:", &callNumber)
        .method("disconnectCall", &disconnectCall)
        .method("textNumber:", &textNumber)
        .method("sendEmail:", &sendEmail)
        .method("messageComposeViewController:didFinishWithResult:", &messageFinished)
        .method("mailComposeController:didFinishWithResult:error:", &mailFinished)
        .method("numberOfSectionsInTableView:", &numberOfSections)
        .method("tableView:numberOfRowsInSection:", &numberOfRows)
        .method("tableView:titleForHeaderInSection:", &titleForHeader)
        .method("tableView:heightForHeaderInSection:", &heightForHeader)
        .method("tableView:viewForHeaderInSection:", &viewForHeader)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .method("tableView:didSelectRowAtIndexPath:", &didSelectRow)
        .ivar<&ContactsView::contacts>("contacts");
    addSelectedCellField(builder)
        .ivar<&ContactsView::viewControllerContainer>("viewControllerContainer")
        .ivar<&ContactsView::viewControllerContainerView>("viewControllerContainerView")
        .ivar<&ContactsView::faves>("faves");
    // Registered last, after every method and ivar is on the builder.
    builder.registerClass();
    return true;
}();

} // namespace
} // namespace plugins
