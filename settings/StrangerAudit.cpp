// The audit follows the lock screen's own decisions step by step; where the lock screen reads a
// setting, so does this file, with the same readers (SettingsValues.h), so a value of the wrong
// kind or out of range counts here as it counts there.
#include "settings/StrangerAudit.h"

#include "settings/SettingsValues.h"
#include <array>
#include <cmath>
#include <map>

namespace ombrel {

using foundation::Value;

namespace {

struct Gesture {
    const char* key;
    const char* way;
};

constexpr std::array<Gesture, 6> kGestures { {
    { "kActivatorTap", "a tap on the date header" },
    { "kActivatorLongHold", "a hold on the date header" },
    { "kActivatorSlideRight", "a swipe right on the date header" },
    { "kActivatorSlideLeft", "a swipe left on the date header" },
    { "kActivatorSlideDown", "a swipe down on the date header" },
    { "kActivatorSlideUp", "a swipe up on the date header" },
} };

std::string plural(std::size_t n, const char* one, const char* many) { return std::to_string(n) + ' ' + (n == 1 ? one : many); }

std::string offText(const std::string& settings, const char* action)
{
    return (settings.empty() ? std::string() : settings + ", or ") + kLockedPolicyKey + ' ' + action + " = refuse";
}

// The lock screen keeps a gesture bound to a code it can honour: "1" needs a flash on every camera,
// "3" to "5" need system 6.0 (springboard/Activators.cpp).
bool codeExists(const std::string& code, const DeviceFacts& device)
{
    if (code != "1" && code != "3" && code != "4" && code != "5")
        return true;
    bool exists = !(code == "1" && !device.everyCameraHasFlash && device.cameras > 0);
    if (device.systemVersion < 6.0 && code != "1")
        return false;
    return exists;
}

std::vector<std::string> widgetList(const Value& settings, const DeviceFacts& device)
{
    std::vector<std::string> list;
    const Value* widgets = settings.find("kWidgets");
    const Value* enabled = widgets ? widgets->find("enabled") : nullptr;
    if (!enabled || !enabled->asArray())
        return list;
    for (const Value& entry : *enabled->asArray()) {
        std::string code = entry.asString() ? *entry.asString() : std::string();
        if (device.systemVersion < 6.0 && (code == "fb" || code == "tweet" || code == "dnd"))
            continue;
        list.push_back(std::move(code));
    }
    return list;
}

std::string widgetEffect(const std::string& code, const DeviceFacts& device)
{
    if (code == "torch")
        return device.anyCameraHasFlash ? "turns the torch on or off" : "does nothing: no camera has a flash";
    if (code == "brightness")
        return "brings up a slider that sets the screen's brightness";
    if (code == "note")
        return "opens a note card; a saved note goes into Notes";
    if (code == "fb")
        return device.facebookAccount ? "posts to Facebook from the owner's account" : "does nothing: no Facebook account";
    if (code == "tweet")
        return device.twitterAccount ? "posts to Twitter from the owner's account" : "does nothing: no Twitter account";
    if (code == "dnd")
        return "turns do-not-disturb on or off";
    if (code == "airplane")
        return "turns airplane mode on or off";
    if (code == "wifi")
        return "turns Wi-Fi on or off";
    if (code == "bluetooth")
        return "turns Bluetooth on or off";
    return "restarts SpringBoard";
}

struct ContactReach {
    std::size_t calls = 0, texts = 0, mails = 0, numbers = 0, addresses = 0;
};

// What the contacts panel's action sheets offer (plugins/contacts/ContactRecords.cpp): the first
// number when it is not empty, each later number, the first address standing in for a missing or
// empty first number, each later address that is not empty.
ContactReach contactReach(const DeviceFacts& device)
{
    ContactReach r;
    for (const PersonFacts& p : device.people) {
        bool callableFirst = !p.numbers.empty() && !p.numbers.front().empty();
        std::size_t dialled = p.numbers.empty() ? 0 : p.numbers.size() - (callableFirst ? 0 : 1);
        r.calls += dialled;
        r.numbers += p.numbers.size();
        r.addresses += p.emails.size();
        std::size_t mailed = 0;
        for (std::size_t i = 0; i < p.emails.size(); ++i)
            if ((i == 0 && !callableFirst) || !p.emails[i].empty())
                ++mailed;
        r.mails += mailed;
    }
    r.texts = device.systemVersion >= 6.0 && device.canSendText ? r.calls : 0;
    if (!device.canSendMail)
        r.mails = 0;
    return r;
}

// The non-empty slots of one kind, in slot order: the lock screen closes the gaps between them
// (lockview/AppSlots.cpp).
std::vector<std::string> usableSlots(const Value& settings, const char* prefix, int count)
{
    std::vector<std::string> identifiers;
    for (int i = 0; i < count; ++i)
        if (const Value* v = settings.find(prefix + std::to_string(i)); v && v->asString() && !v->asString()->empty())
            identifiers.push_back(*v->asString());
    return identifiers;
}

class Builder {
public:
    Builder(const Value& settings)
        : m_settings(settings)
    {
    }

    AuditEntry& entry(const std::string& action, const std::string& title)
    {
        for (AuditEntry& e : m_entries)
            if (e.action == action && !action.empty())
                return e;
        AuditEntry& e = m_entries.emplace_back();
        e.action = action;
        e.title = title;
        if (!action.empty())
            e.policy = lockedPolicy(m_settings, action);
        return e;
    }

    std::vector<AuditEntry> take() { return std::move(m_entries); }

private:
    const Value& m_settings;
    std::vector<AuditEntry> m_entries;
};

void addGestures(Builder& out, const Value& settings, const DeviceFacts& device)
{
    if (settingBool(settings, "kDateHeaderDisabled"))
        return; // the recognisers sit on the hidden header: nothing reaches them
    const std::vector<std::string> widgets = widgetList(settings, device);
    const bool doubleTap = settingBool(settings, "kActivatorDoubleTap");
    for (const Gesture& g : kGestures) {
        const Value* stored = settings.find(g.key);
        if (!stored || (stored->asString() && *stored->asString() == "0"))
            continue;
        if (!codeExists(settingString(settings, g.key), device))
            continue;
        const std::int64_t position = stored->integerValue();
        if (position < 1 || position > std::int64_t(widgets.size()))
            continue;
        const std::string& code = widgets[std::size_t(position - 1)];
        const LockedAction* action = findLockedAction(code);
        if (!action || code == "camera" || code == "leftPanel" || code == "rightPanel" || code == "call" || code == "message"
            || code == "mail" || code == "music" || code == "apps")
            continue; // not a quick action: the gesture runs nothing
        AuditEntry& e = out.entry(code, action->title);
        std::string way = g.way;
        if (std::string_view(g.key) == "kActivatorTap" && doubleTap)
            way = "a double " + way.substr(2);
        e.ways.push_back(way);
        e.effect = widgetEffect(code, device);
        std::string keys;
        for (const Gesture& other : kGestures)
            if (const Value* v = settings.find(other.key); v && v->integerValue() == position)
                keys += (keys.empty() ? "" : " and ") + std::string(other.key);
        e.offBy = offText("kDateHeaderDisabled, or " + keys + " = 0 (None)", code.c_str());
    }
}

void addPanels(Builder& out, const Value& settings, const DeviceFacts& device)
{
    if (std::trunc(settingReal(settings, "kSideViewSlideInWidth")) <= 0)
        return; // no strip at either edge to pull from
    const ContactReach reach = contactReach(device);
    for (bool left : { true, false }) {
        const char* key = left ? "kLeftView" : "kRightView";
        const std::string chosen = settingString(settings, key);
        const InstalledPanel* panel = nullptr;
        for (const InstalledPanel& p : device.panels)
            if (p.identifier == chosen && !chosen.empty())
                panel = &p;
        if (!panel)
            continue;
        const char* action = left ? "leftPanel" : "rightPanel";
        const bool contacts = panel->kind == PanelKind::Contacts;
        AuditEntry& e = out.entry(action, std::string(left ? "Left Panel" : "Right Panel") + (contacts ? ": Contacts" : ": Playlists"));
        e.ways.push_back(std::string("a pull from the ") + (left ? "left" : "right") + " edge");
        e.effect = contacts ? "shows " + plural(device.people.size(), "contact name", "contact names") + " and "
                + plural(std::size_t(device.favourites), "favourite", "favourites") + ", with " + plural(reach.numbers, "number", "numbers")
                + " and " + plural(reach.addresses, "address", "addresses") + " on a tap"
                            : "shows " + plural(std::size_t(device.playlists), "playlist name", "playlist names");
        e.offBy = offText(std::string(key) + " = None, or kSideViewSlideInWidth = 0", action);
        // A panel refused, or asked first behind a passcode, shows a stranger none of its rows.
        const bool opens = e.policy == LockedPolicy::Allow || (e.policy == LockedPolicy::Ask && !device.passcode);
        if (!opens)
            continue;
        const std::string via = std::string("a row of the ") + (left ? "left" : "right") + " panel";
        const std::string panelOff = std::string(key) + " = None, or " + kLockedPolicyKey + ' ' + action + " = refuse";
        auto inner = [&](const char* name, const char* title, std::size_t count, std::string effect) {
            if (count == 0)
                return;
            AuditEntry& i = out.entry(name, title);
            i.ways.push_back(via);
            i.effect = std::move(effect);
            i.offBy = offText(panelOff, name);
        };
        if (contacts && !device.people.empty()) {
            inner("call", "Calls", reach.calls, "dials any of " + plural(reach.calls, "number", "numbers"));
            inner("message", "Messages", reach.texts, "writes a text message to any of " + plural(reach.texts, "number", "numbers"));
            inner("mail", "Mail", reach.mails, "writes mail to any of " + plural(reach.mails, "address", "addresses"));
        } else if (!contacts) {
            inner("music", "Music", std::size_t(device.playlists), "plays any of " + plural(std::size_t(device.playlists), "playlist", "playlists"));
        }
    }
}

// Every application of the row and the folder, named, in the order the lock screen shows them:
// the folder, when it holds any, takes the place of a fifth row application.
void addApplications(Builder& out, const Value& settings, const DeviceFacts& device)
{
    std::vector<std::string> row = usableSlots(settings, "kApp", 5);
    const std::vector<std::string> folder = settingBool(settings, "folderEnabled") ? usableSlots(settings, "kPopupApp", 4) : std::vector<std::string> {};
    if (!folder.empty() && row.size() == 5)
        row.pop_back();
    if (row.empty() && folder.empty())
        return;
    AuditEntry& e = out.entry("apps", "Applications");
    e.ways.push_back("a drag of the thumb onto an icon of the row" + std::string(folder.empty() ? "" : " or the folder"));
    e.effect = device.passcode ? "asks for the passcode, then opens the application let go on"
                               : "opens the application let go on and unlocks the phone (no passcode is set)";
    const std::string each = device.passcode ? "asks for the passcode, then opens it"
                                             : "opens it and unlocks the phone at once; with a passcode set it would ask for it first";
    auto add = [&](const std::vector<std::string>& identifiers, const char* place) {
        for (const std::string& id : identifiers) {
            auto known = device.applicationNames.find(id);
            e.targets.push_back({ known != device.applicationNames.end() ? known->second : "an application that is not installed", id, place,
                each });
        }
    };
    add(row, "the row");
    add(folder, "the folder");
    e.offBy = offText("kApp0 to kApp4 = None and the folder off", "apps");
}

} // namespace

std::vector<AuditEntry> strangerAudit(const Value& settings, const DeviceFacts& device)
{
    Builder out(settings);
    const bool on = settingBool(settings, "enabled");
    // The lock view's buttons and icons are made only when its track stands in for the stock
    // slider bar (lockview/OmbrelView.cpp).
    if (on && settingBool(settings, "kLockBarDisabled")) {
        AuditEntry& camera = out.entry("camera", "Camera");
        camera.ways.push_back("a drag of the thumb onto the camera button");
        camera.effect = device.cameras > 0 ? "opens the camera" : "does nothing: the phone has no camera";
        camera.offBy = offText("", "camera");
    }
    if (on)
        addGestures(out, settings, device);
    if (on)
        addPanels(out, settings, device);
    if (on && settingBool(settings, "kLockBarDisabled"))
        addApplications(out, settings, device);
    AuditEntry& bulletins = out.entry("", "Notifications");
    const bool hidden = on && settingBool(settings, "kHideBulletin");
    bulletins.effect = hidden ? "hidden" : "shown: each one's application, title and the start of its message";
    bulletins.offBy = hidden ? "" : "kHideBulletin";
    return out.take();
}

DeviceFacts deviceFactsFromDescription(const Value& description)
{
    DeviceFacts facts;
    auto flag = [](const Value& from, const char* key, bool absent) {
        const Value* v = from.find(key);
        return v ? v->boolValue() : absent;
    };
    if (const Value* version = description.find("SystemVersion"); version && version->asString())
        facts.systemVersion = version->doubleValue();
    facts.passcode = description.find("Passcode") != nullptr;
    facts.everyCameraHasFlash = true;
    if (const Value* cameras = description.find("Cameras"); cameras && cameras->asArray())
        for (const Value& camera : *cameras->asArray()) {
            const bool flash = flag(camera, "HasFlash", false);
            ++facts.cameras;
            facts.anyCameraHasFlash |= flash;
            facts.everyCameraHasFlash &= flash;
        }
    if (const Value* accounts = description.find("Accounts"); accounts && accounts->asArray())
        for (const Value& account : *accounts->asArray()) {
            facts.facebookAccount |= account.asString() && *account.asString() == "facebook";
            facts.twitterAccount |= account.asString() && *account.asString() == "twitter";
        }
    facts.canSendText = flag(description, "CanSendText", true);
    facts.canSendMail = flag(description, "CanSendMail", true);
    return facts;
}

std::optional<PanelKind> panelKindOfClass(std::string_view principalClass)
{
    if (principalClass == "ContactsView")
        return PanelKind::Contacts;
    if (principalClass == "PlaylistsView")
        return PanelKind::Playlists;
    return std::nullopt;
}

std::string targetText(const AuditTarget& t) { return t.name + " (" + t.identifier + "), in " + t.place + ": " + t.effect; }

std::vector<std::string> auditedActions(const std::vector<AuditEntry>& entries)
{
    std::vector<std::string> names;
    for (const AuditEntry& e : entries)
        if (!e.action.empty())
            names.push_back(e.action);
    return names;
}

} // namespace ombrel
