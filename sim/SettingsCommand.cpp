/*
 * Carries out the `settings` verbs on the settings file of the device root. show and get read it
 * through the loader, set checks the typed value before writing the one key, and delete erases a
 * key and writes back the whole dictionary. runSettings first makes --root the device root,
 * dispatches on the verb, and afterwards reports on stderr any resets the loader made during the
 * verb.
 */
#include "sim/SettingsCommand.h"

#include "settings/DefaultSettings.h"
#include "settings/SettingsStore.h"
#include "sim/RootFolder.h"
#include "sim/SettingsDamage.h"
#include "sim/scenario/SettingEdit.h"
#include "sim/scenario/ValueText.h"

#include <ostream>

namespace ombrel::sim {

using foundation::Value;

namespace {

int show(bool json, std::ostream& out)
{
    Value settings = loadSettings();
    if (json) {
        out << valueJson(settings).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return 0;
    }
    for (const auto& [key, value] : *settings.asDictionary())
        out << key << " = " << valueText(value) << '\n';
    return 0;
}

int get(const std::string& key, std::ostream& out, std::ostream& err)
{
    Value settings = loadSettings();
    const Value* value = settings.find(key);
    if (!value) {
        err << "ombrel settings: " << key << " is not set\n";
        return 1;
    }
    out << valueText(*value) << '\n';
    return 0;
}

int set(const SettingsOptions& options, std::ostream& out, std::ostream& err)
{
    // Checked before the loader runs, so that a refused request leaves the file as it was.
    SettingValue requested = settingValue(options.key, options.value, options.type);
    // A value that cannot be read as the key's type is a bad request (2), and nothing is written.
    if (!requested.value) {
        err << "ombrel settings: " << requested.error << '\n';
        return 2;
    }
    const Value& value = *requested.value;
    if (!writeSetting(options.key, value)) {
        err << "ombrel settings: could not write the settings file\n";
        return 1;
    }
    out << options.key << " = " << valueText(value) << '\n';
    return 0;
}

int remove(const std::string& key, std::ostream& out, std::ostream& err)
{
    Value settings = loadSettings();
    if (!settings.erase(key)) {
        err << "ombrel settings: " << key << " is not set\n";
        return 1;
    }
    if (!writeSettings(settings)) {
        err << "ombrel settings: could not write the settings file\n";
        return 1;
    }
    out << "deleted " << key;
    // The remark depends on the key: one with a default kind that is not an app slot comes back at
    // the next load, an app slot stays empty, and any other key gets no remark.
    if (defaultSettingKind(key) != Value::Kind::Null && !isAppSlotKey(key))
        out << "; the loader puts its default back at its next read";
    else if (isAppSlotKey(key))
        out << "; app slots are not filled back in, the slot stays empty";
    out << '\n';
    return 0;
}

} // namespace

int runSettings(const SettingsOptions& options, std::ostream& out, std::ostream& err)
{
    if (!useDeviceRoot(options.root, "settings", err))
        return 2;
    // Stays 2 for an unknown verb, the bad-request status.
    int status = 2;
    if (options.verb == "show")
        status = show(options.json, out);
    else if (options.verb == "get")
        status = get(options.key, out, err);
    else if (options.verb == "set")
        status = set(options, out, err);
    else if (options.verb == "delete")
        status = remove(options.key, out, err);
    else
        err << "ombrel settings: unknown verb " << options.verb << '\n';
    // Runs after every verb, failed ones included, so a reset made by any load in this process is
    // reported once.
    saySettingsResets("ombrel settings", err);
    return status;
}

} // namespace ombrel::sim
