/*
 * Builds the rows that show the safe-mode and settings-reset banners and the safe-mode group's
 * state rows, each made as a specifier with the page as target, and supplies the button actions
 * that write the settings file and reload. The banners are worked out again on every call from the
 * device's current state. Dismissing a reset stores the kept copy's file name, so a later reset
 * that keeps a copy under a new name shows the banner again. Actions write through storeSetting,
 * which may refuse, and reload either way.
 */
#include "prefs/SafetyPages.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/PreferenceDomain.h"
#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "prefs/ListPages.h"
#include "prefs/SettingsWrites.h"
#include "settings/KeptCopies.h"
#include "settings/SafeMode.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrel::prefs {

using foundation::Value;
using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using ObjectList = std::vector<Ref<Object>>;

namespace {

constexpr std::int32_t kGroupCell = 0, kStaticTextCell = 7, kButtonCell = 13;

const Sel& specifierNamed()
{
    static const Sel sel("preferenceSpecifierNamed:target:set:get:detail:cell:edit:");
    return sel;
}

Ref<Object> row(Object* page, const std::string& name, std::int32_t cell)
{
    // No setter, getter or detail class is given, so these rows only show text or run their
    // action.
    return Ref<Object>(runtime::send<Object*>(runtime::lookUpClass("PSSpecifier"), specifierNamed(), name, page, Sel(), Sel(),
        static_cast<Object*>(nullptr), cell, static_cast<Object*>(nullptr)));
}

void set(Object* row, const char* key, Value value)
{
    static const Sel setProperty("setProperty:forKey:");
    runtime::send(row, setProperty, std::move(value), std::string(key));
}

Ref<Object> button(Object* page, const std::string& name, const char* action)
{
    Ref<Object> b = row(page, name, kButtonCell);
    set(b.get(), "action", Value::string(action));
    return b;
}

// The rows under the safe-mode group: what state the phone is in, and the way out when in it.
ObjectList safeModeRows(Object* page)
{
    ObjectList rows;
    if (safeModeActive()) {
        rows.push_back(row(page, "Safe mode is on", kStaticTextCell));
        rows.push_back(button(page, "Leave Safe Mode", "leaveSafeMode:"));
    } else {
        rows.push_back(row(page, "Safe mode is off", kStaticTextCell));
    }
    return rows;
}

// The newest kept copy of a damaged settings file, by its name beside the file, unless the person
// dismissed it.
std::optional<std::string> unseenResetCopy(std::string* hostPath = nullptr)
{
    std::optional<std::string> settings = foundation::hostPath(kSettingsFilePath);
    std::vector<std::string> kept = settings ? damagedCopies(*settings) : std::vector<std::string>();
    if (kept.empty())
        return std::nullopt;
    // Only the file name after the last slash is compared and stored; a kept path ending in
    // "/x.plist" yields "x.plist". With no slash, rfind gives npos, npos + 1 wraps to 0 and the
    // whole string is kept.
    std::string name = kept.back().substr(kept.back().rfind('/') + 1);
    const Value seen = preferences::readPreference(kSettingsDomain, kSettingsResetSeenKey);
    // A stored value that is not a string, or that names an older copy, leaves the banner showing.
    if (seen.asString() && *seen.asString() == name)
        return std::nullopt;
    if (hostPath)
        *hostPath = kept.back();
    return name;
}

} // namespace

ObjectList settingsResetBanner(Object* page)
{
    ObjectList rows;
    std::string keptHost;
    std::optional<std::string> name = unseenResetCopy(&keptHost);
    if (!name)
        return rows;
    runtime::AutoreleasePool pool;
    const std::string settings = kSettingsFilePath;
    // The kept copy is read again only to quote its problem in the footer; an empty problem leaves
    // out the parentheses.
    const std::string problem = readSettingsFile(keptHost).problem;
    Ref<Object> banner = row(page, "Settings Reset", kGroupCell);
    set(banner.get(), "footerText",
        Value::string("The settings file could not be read" + (problem.empty() ? std::string() : " (" + problem + ")")
            + ", so it was replaced by the defaults. What it held is kept as " + settings.substr(0, settings.rfind('/') + 1) + *name
            + ". Set your settings again here; dismissing this keeps the copy."));
    rows.push_back(std::move(banner));
    rows.push_back(button(page, "Dismiss", "dismissSettingsReset:"));
    return rows;
}

void dismissSettingsReset(Object* self, Sel, Object*)
{
    // Checks again instead of relying on the banner that was shown, so a copy that is already
    // dismissed or gone stores nothing; the page reloads either way.
    if (std::optional<std::string> name = unseenResetCopy())
        storeSetting(kSettingsResetSeenKey, Value::string(*name));
    static const Sel reload("reloadSpecifiers");
    runtime::send(self, reload);
}

ObjectList safeModeBanner(Object* page)
{
    ObjectList rows;
    if (!safeModeActive())
        return rows;
    runtime::AutoreleasePool pool;
    Ref<Object> banner = row(page, "Safe Mode", kGroupCell);
    set(banner.get(), "footerText",
        Value::string("Ombrel crashed three times within ten minutes, so SpringBoard started without it: the lock screen "
                      "is the stock one. Send the bug report, then leave safe mode to have Ombrel back at the next start."));
    rows.push_back(std::move(banner));
    rows.push_back(button(page, "Send Bug Report", "openEmail:"));
    rows.push_back(button(page, "Leave Safe Mode", "leaveSafeMode:"));
    return rows;
}

ObjectList withSafeModeRows(Object* page, ObjectList rows)
{
    static const Sel identifier("identifier");
    // Only the first row whose identifier equals the group id gets the state rows after it; with
    // no such row the list comes back unchanged.
    auto group = std::find_if(rows.begin(), rows.end(),
        [](const Ref<Object>& r) { return runtime::send<std::string>(r.get(), identifier) == kSafeModeGroupId; });
    if (group != rows.end()) {
        ObjectList state = safeModeRows(page);
        rows.insert(group + 1, state.begin(), state.end());
    }
    return rows;
}

void leaveSafeMode(Object* self, Sel, Object*)
{
    // The time of leaving is stored, not a flag. A refusal is reported inside storeSetting, and
    // the reloads below run either way.
    storeSetting(kSafeModeLeftKey, Value::real(foundation::now()));
    static const Sel reload("reloadSpecifiers"), parent("parentController"), leave("leaveSafeMode:");
    runtime::send(self, reload);
    // The pane's root page under "Privacy & Safety" drops its banner too; the Settings
    // application's own first page is not the pane's to reload.
    if (Object* opener = runtime::send<Object*>(self, parent); opener && runtime::respondsToSelector(opener, leave))
        runtime::send(opener, reload);
}

} // namespace ombrel::prefs
