/*
 * Defines the settings pane's list-page classes as subclasses of PSListController and registers
 * them. Each page loads its rows from the plist named after its class. The root and safety pages
 * add banners or rows to that list, and the rows are cached on the controller. Every stored value
 * passes through `setCheckedPreferenceValue` before the superclass stores it. The gesture page
 * gets its choices from the settings as they are stored.
 */
#include "prefs/ListPages.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/PreferenceDomain.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "prefs/BugReport.h"
#include "prefs/GestureActions.h"
#include "prefs/InstalledApps.h"
#include "prefs/SafetyPages.h"
#include "prefs/SettingsWrites.h"
#include "prefs/ValueCheck.h"

namespace ombrel::prefs {

using foundation::Value;
using preferences::ListController;
using preferences::Specifier;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using ObjectList = std::vector<Ref<Object>>;

namespace {

ListController* me(Object* self) { return static_cast<ListController*>(self); }

constexpr std::string_view kClassSuffix = "ListController";

// Loads once, then returns the cached list from then on.
ObjectList specifiers(Object* self, Sel)
{
    ListController* page = me(self);
    if (!page->m_specifiersSet) {
        // A subclass of a page reads the row list of the page it derives from.
        runtime::Class* c = runtime::classOf(self);
        // Walks up to the first class whose name ends in the suffix. "kAppsListController" gives
        // the plist name "kApps", and so does a subclass of it.
        while (c && !c->name().ends_with(kClassSuffix))
            c = c->superclass();
        // When no class in the chain has the suffix, the plist name is empty.
        std::string name = c ? c->name() : std::string();
        name.resize(name.size() - std::min(name.size(), kClassSuffix.size()));
        static const Sel load("loadSpecifiersFromPlistName:target:");
        page->m_specifiers = runtime::send<ObjectList>(self, load, name, self);
        page->m_specifiersSet = true;
    }
    return page->m_specifiers;
}

// The root page: the safe-mode banner, while the phone is in safe mode, above its own rows.
ObjectList rootSpecifiers(Object* self, Sel cmd)
{
    ListController* page = me(self);
    if (!page->m_specifiersSet) {
        ObjectList rows = safeModeBanner(self);
        ObjectList reset = settingsResetBanner(self);
        rows.insert(rows.end(), reset.begin(), reset.end());
        ObjectList own = specifiers(self, cmd);
        rows.insert(rows.end(), own.begin(), own.end());
        page->m_specifiers = std::move(rows);
    }
    return page->m_specifiers;
}

ObjectList privacySafetySpecifiers(Object* self, Sel cmd)
{
    ListController* page = me(self);
    if (!page->m_specifiersSet)
        page->m_specifiers = withSafeModeRows(self, specifiers(self, cmd));
    return page->m_specifiers;
}

// Null when the preferences framework's class is absent, which makes `registerListPages` register
// nothing.
runtime::Class* pageSuper() { return runtime::lookUpClass("PSListController"); }

} // namespace

void setCheckedPreferenceValue(Object* self, Sel cmd, Value value, Object* row)
{
    // A row that is not a specifier is ignored without a report.
    Specifier* s = asRow(row);
    if (!s)
        return;
    // Refusals name the row by its quoted label, or by its key when it has none.
    CheckedValue checked = checkSettingValue(s->key(), value, s->name.empty() ? s->key() : "\"" + s->name + "\"");
    if (!checked.value) {
        preferences::reportPreferenceError(checked.refusal);
        return;
    }
    // Rows stored in the main settings domain are refused while those settings cannot be read, so
    // a store cannot overwrite settings that are unreadable.
    if (const Value* domain = s->property("defaults"); domain && domain->asString() && *domain->asString() == kSettingsDomain) {
        if (SettingsForStore read = readSettingsForStore(); !read.dictionary) {
            preferences::reportPreferenceError(read.refusal);
            return;
        }
    }
    // The superclass stores the checked value rather than the one passed in.
    runtime::sendSuper(preferences::childOf(self, pageSuper()), self, cmd, *checked.value, row);
}

namespace {

// Paired with `applicationTitles` by index: an empty identifier for "None", then each app in name
// order. Each of the two calls lists the folder again.
std::vector<Value> applicationValues(Object*, Sel, Object*)
{
    std::vector<Value> values { Value::string("") };
    for (const InstalledApp& app : installedApps())
        values.push_back(Value::string(app.identifier));
    return values;
}

std::vector<std::string> applicationTitles(Object*, Sel, Object*)
{
    std::vector<std::string> titles { "None" };
    for (const InstalledApp& app : installedApps())
        titles.push_back(app.name);
    return titles;
}

double systemVersion() { return foundation::systemVersionNumber(foundation::systemVersionString()); }

// Settings that cannot be read give an empty list, and so the standard widgets.
GestureChoices currentGestureChoices()
{
    preferences::DomainRead read = preferences::readDomain(kSettingsDomain);
    return gestureChoices(read.dictionary ? storedWidgets(*read.dictionary) : std::vector<std::string>(), systemVersion());
}

std::vector<Value> gestureValues(Object*, Sel, Object*)
{
    std::vector<Value> values;
    for (const std::string& code : currentGestureChoices().values)
        values.push_back(Value::string(code));
    return values;
}

std::vector<std::string> gestureTitles(Object*, Sel, Object*) { return currentGestureChoices().titles; }

// A gesture bound while no widget list is stored stores the standard one first, so the code it
// stores means the action the person chose.
void setGesture(Object* self, Sel, Value value, Object* row)
{
    static const Sel store("setPreferenceValue:specifier:");
    SettingsForStore read = readSettingsForStore();
    // Applies only when the settings are readable, no widget list is stored, and the choice is a
    // code other than "0". Other keys under "kWidgets" are kept.
    if (read.dictionary && storedWidgets(*read.dictionary).empty() && value.asString() && *value.asString() != "0") {
        Value::Array codes;
        for (const std::string& code : standardWidgets())
            codes.push_back(Value::string(code));
        Value widgets = Value::dictionary();
        if (const Value* old = read.dictionary->find("kWidgets"); old && old->asDictionary())
            widgets = *old;
        widgets.set("enabled", Value::array(std::move(codes)));
        // When the widget list cannot be stored, the gesture is not stored either.
        if (!storeSetting("kWidgets", widgets))
            return;
    }
    // Stores through the page's own checked setter.
    runtime::send(self, store, value, row);
}

void openEmail(Object* self, Sel, Object*)
{
    runtime::Class* mail = runtime::lookUpClass("MFMailComposeViewController");
    static const Sel canSendMail("canSendMail"), init("init"), setDelegate("setMailComposeDelegate:");
    static const Sel present("presentViewController:animated:completion:");
    // Does nothing when the mail class is missing or the device cannot send mail.
    if (!mail || !runtime::send<bool>(mail, canSendMail))
        return;
    Ref<Object> made = runtime::alloc(mail);
    Ref<Object> sheet(runtime::send<Object*>(made.get(), init));
    if (!sheet)
        return;
    // The page is the sheet's delegate, and `mailFinished` dismisses the sheet whatever the
    // result.
    runtime::send(sheet.get(), setDelegate, self);
    fillMailSheet(sheet.get(), currentBugReport());
    runtime::send(self, present, sheet.get(), true, std::function<void()>());
}

void mailFinished(Object* self, Sel, Object*, std::int32_t, Object*)
{
    static const Sel dismiss("dismissViewControllerAnimated:completion:");
    runtime::send(self, dismiss, true, std::function<void()>());
}

// The methods every page has. `rows` replaces only how the row list is built.
runtime::ClassBuilder& pageMethods(runtime::ClassBuilder& b, ObjectList (*rows)(Object*, Sel) = &specifiers)
{
    return b.method("specifiers", rows)
        .method("setPreferenceValue:specifier:", &setCheckedPreferenceValue)
        .method("applicationValues:", &applicationValues)
        .method("applicationTitles:", &applicationTitles);
}

} // namespace

Specifier* asRow(Object* o) { return o && runtime::isKindOfClass(o, preferences::specifierClass()) ? static_cast<Specifier*>(o) : nullptr; }

// Returns false, with no class registered, when PSListController is absent. Otherwise it registers
// every page class.
bool registerListPages()
{
    if (!pageSuper())
        return false;
    {
        runtime::ClassBuilder root("OmbrelListController", "PSListController");
        pageMethods(root, &rootSpecifiers)
            .method("openEmail:", &openEmail)
            .method("leaveSafeMode:", &leaveSafeMode)
            .method("dismissSettingsReset:", &dismissSettingsReset)
            .method("mailComposeController:didFinishWithResult:error:", &mailFinished)
            .registerClass();
    }
    for (const char* name : { "kAppsListController", "kPopupAppsListController", "kTrackOptionsListController", "kHideItemsListController" }) {
        runtime::ClassBuilder page(name, "PSListController");
        pageMethods(page).registerClass();
    }
    runtime::ClassBuilder safety("PrivacySafetyListController", "PSListController");
    pageMethods(safety, &privacySafetySpecifiers).method("leaveSafeMode:", &leaveSafeMode).registerClass();
    runtime::ClassBuilder gestures("kActivatorsListController", "PSListController");
    pageMethods(gestures)
        .method("gestureValues:", &gestureValues)
        .method("gestureTitles:", &gestureTitles)
        .method("setGesture:specifier:", &setGesture)
        .registerClass();
    return true;
}

} // namespace ombrel::prefs
