/*
 * Guards every write the pane makes into the settings domain. The file is read first, and a key is
 * stored only when the file exists and parses to a non-empty dictionary; otherwise the refusal
 * text is reported and nothing is written.
 */
#include "prefs/SettingsWrites.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/preferences/ListController.h"
#include "platform/preferences/PreferenceDomain.h"
#include "prefs/ListPages.h"

namespace ombrel::prefs {

using foundation::Value;

SettingsForStore readSettingsForStore()
{
    const std::string path = preferences::domainPath(kSettingsDomain);
    const std::string later = "; the lock screen writes its defaults there when it next reads the settings. Nothing was changed";
    std::optional<std::string> host = foundation::hostPath(path);
    // A path the device root cannot map skips the existence check, and the domain read's own error
    // decides instead.
    if (host && !foundation::fileExists(*host))
        return { std::nullopt, path + " is missing" + later };
    preferences::DomainRead read = preferences::readDomain(kSettingsDomain);
    if (!read.dictionary)
        return { std::nullopt, read.error + "; nothing was changed" };
    if (read.dictionary->count() == 0)
        return { std::nullopt, path + " holds no settings" + later };
    return { std::move(read.dictionary), {} };
}

bool storeSetting(const std::string& key, const Value& value)
{
    SettingsForStore read = readSettingsForStore();
    if (!read.dictionary) {
        preferences::reportPreferenceError(read.refusal);
        return false;
    }
    preferences::StoreResult stored = preferences::storePreference(kSettingsDomain, key, value);
    if (!stored)
        preferences::reportPreferenceError(stored.error);
    return bool(stored);
}

} // namespace ombrel::prefs
