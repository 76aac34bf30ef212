/*
 * Builds the locked-screen access page as a list-controller subclass registered at run time. Its
 * rows are the audit groups, worked out from the current settings and device facts, followed by
 * the rows of the kStrangerActions row list. Policy rows read through readLockedPolicy, which
 * reads the settings domain afresh on every call. Choices write through setLockedPolicy, which
 * checks the word and stores the whole policy dictionary under its one key. The rows are made once
 * for each page instance and kept in its specifier list.
 */
#include "prefs/StrangerPage.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/PreferenceDomain.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "prefs/ListPages.h"
#include "prefs/PhoneContents.h"
#include "prefs/SettingsWrites.h"
#include "prefs/SideViewScan.h"
#include "settings/StrangerAudit.h"

#include <cctype>

namespace ombrel::prefs {

using foundation::Value;
using preferences::CellType;
using preferences::Specifier;
using runtime::Object;
using runtime::Sel;
using ObjectList = std::vector<runtime::Ref<Object>>;

namespace {

// Spelled here, not as a static selector: the bundle registers its classes while it loads, maybe
// before this file's statics are made.
constexpr const char* kReadPolicy = "readLockedPolicy:";

// A missing or unreadable domain reads as the empty dictionary, so every action then reads as
// Allowed.
Value currentSettings()
{
    preferences::DomainRead read = preferences::readDomain(kSettingsDomain);
    return read.dictionary ? std::move(*read.dictionary) : Value::dictionary();
}

// Allow falls through to the final return, so any value outside the three cases also reads
// "Allowed".
const char* policyTitle(LockedPolicy policy)
{
    switch (policy) {
    case LockedPolicy::Ask: return "Ask First";
    case LockedPolicy::Refuse: return "Refused";
    case LockedPolicy::Allow: break;
    }
    return "Allowed";
}

// The phone as the audit sees it: its description, the plug-ins the pane finds, what it holds.
DeviceFacts currentFacts()
{
    std::optional<std::string> path = foundation::hostPath(kDeviceDescriptionPath);
    std::optional<Value> description = path ? foundation::readPropertyList(*path) : std::nullopt;
    // A missing or unreadable description is read as the empty dictionary.
    DeviceFacts facts = deviceFactsFromDescription(description.value_or(Value::dictionary()));
    for (const SideViewPlugin& p : scanSideViews())
        if (std::optional<PanelKind> kind = panelKindOfClass(p.className))
            facts.panels.push_back({ p.identifier, *kind });
    // The facts are still returned when something cannot be read; only the panels' contents are
    // left uncounted.
    if (std::string unreadable = addPhoneContents(facts); !unreadable.empty())
        preferences::reportPreferenceError("Cannot read " + unreadable + ": the panels' contents are not counted.");
    return facts;
}

std::string joined(const std::vector<std::string>& parts, const char* between)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

// A clause as a sentence of the footer: capitalised, with a full stop.
std::string sentence(std::string text)
{
    // Only the first byte is raised, so "hidden" becomes "Hidden."; the empty text becomes ".".
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

ObjectList auditRows(Object* self)
{
    ObjectList rows;
    const Value settings = currentSettings();
    runtime::Ref<Specifier> heading = Specifier::make("What a Stranger Can Do", self, Sel(), Sel(), nullptr, CellType::Group);
    heading->setProperty("footerText", Value::string("Without the passcode, on the locked screen."));
    rows.emplace_back(heading.get());
    // Each entry's footer is built as: its effect, then one sentence per target, then "Reached by
    // x or y." and "Off with z." when those are present.
    for (const AuditEntry& e : strangerAudit(settings, currentFacts())) {
        std::string footer = sentence(e.effect);
        for (const AuditTarget& t : e.targets)
            footer += " " + sentence(targetText(t));
        if (!e.ways.empty())
            footer += " Reached by " + joined(e.ways, " or ") + ".";
        if (!e.offBy.empty())
            footer += " Off with " + e.offBy + ".";
        runtime::Ref<Specifier> group = Specifier::make(e.title, self, Sel(), Sel(), nullptr, CellType::Group);
        group->setProperty("footerText", Value::string(footer));
        rows.emplace_back(group.get());
        // A row with no action only reports whether the entry is shown. A row with an action reads
        // its policy through kReadPolicy each time it is drawn.
        runtime::Ref<Specifier> shown = Specifier::make(e.action.empty() ? "Shown" : "When Locked", self, Sel(), Sel(kReadPolicy), nullptr, CellType::TitleValue);
        if (e.action.empty())
            shown->setProperty("shown", Value::string(e.effect == "hidden" ? "No" : "Yes"));
        else
            shown->setProperty("lockedAction", Value::string(e.action));
        rows.emplace_back(shown.get());
    }
    return rows;
}

ObjectList specifiers(Object* self, Sel)
{
    auto* page = static_cast<preferences::ListController*>(self);
    // The flag makes the rows be built once; later calls return the stored list even if the
    // settings have changed since.
    if (!page->m_specifiersSet) {
        // Drains the temporaries made while working out the audit before the rows are handed back.
        runtime::AutoreleasePool pool;
        ObjectList rows = auditRows(self);
        static const Sel load("loadSpecifiersFromPlistName:target:");
        // The row list's rows come after all the audit groups.
        for (runtime::Ref<Object>& row : runtime::send<ObjectList>(self, load, std::string("kStrangerActions"), self))
            rows.push_back(std::move(row));
        page->m_specifiers = std::move(rows);
        page->m_specifiersSet = true;
    }
    return page->m_specifiers;
}

// The row's action: its "key" (a choice row) or its "lockedAction" (an audit row, which stores
// nothing).
std::string actionOf(const Specifier& row)
{
    // A choice row's key wins over any "lockedAction" property.
    if (std::string key = row.key(); !key.empty())
        return key;
    const Value* action = row.property("lockedAction");
    return action && action->asString() ? *action->asString() : std::string();
}

Value readLockedPolicy(Object*, Sel, Object* object)
{
    Specifier* row = asRow(object);
    if (!row)
        return {};
    const std::string action = actionOf(*row);
    if (action.empty()) {
        const Value* shown = row->property("shown");
        // Rows with no action give their stored "shown" text, or an empty value when there is
        // none.
        return shown ? *shown : Value();
    }
    const LockedPolicy policy = lockedPolicy(currentSettings(), action);
    // Title-value rows show the title ("Ask First"). Other cells get the stored word ("ask"),
    // which is the form setLockedPolicy accepts.
    return Value::string(row->cellType == CellType::TitleValue ? policyTitle(policy) : policyWord(policy));
}

// Sets one entry of the policy dictionary in the file as it is now. A value there that is no
// dictionary meant "allow" for every action, as a fresh dictionary with this one entry does for
// the others.
void setLockedPolicy(Object*, Sel, Value value, Object* object)
{
    Specifier* row = asRow(object);
    const std::string action = row ? actionOf(*row) : std::string();
    // Refused when the row's action is not in the table, the value is not text, or the text is not
    // one of "allow", "ask" or "refuse".
    if (!findLockedAction(action) || !value.asString() || !policyFromWord(*value.asString())) {
        preferences::reportPreferenceError("\"" + (row ? row->name : std::string()) + "\" takes Allowed, Ask First or Refused.");
        return;
    }
    // The file is read afresh here, so entries that other pages stored meanwhile are kept.
    SettingsForStore read = readSettingsForStore();
    if (!read.dictionary) {
        preferences::reportPreferenceError(read.refusal);
        return;
    }
    const Value* old = read.dictionary->find(kLockedPolicyKey);
    // A policy value that is not a dictionary is replaced by a fresh one, so only this action's
    // entry is set.
    Value policies = old && old->asDictionary() ? *old : Value::dictionary();
    policies.set(action, value);
    storeSetting(kLockedPolicyKey, policies);
}

} // namespace

bool registerStrangerPage()
{
    // Without the Settings application's list class there is nothing to subclass, and nothing is
    // registered.
    if (!runtime::lookUpClass("PSListController"))
        return false;
    runtime::ClassBuilder page("kStrangerActionsListController", "PSListController");
    page.method("specifiers", &specifiers)
        .method(kReadPolicy, &readLockedPolicy)
        .method("setLockedPolicy:specifier:", &setLockedPolicy)
        .registerClass();
    return true;
}

} // namespace ombrel::prefs
