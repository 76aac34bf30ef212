#include "settings/SettingsStore.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/EventLog.h"
#include "platform/foundation/PropertyList.h"
#include "settings/DefaultSettings.h"
#include "settings/KeptCopies.h"
#include "settings/SettingsFile.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace ombrel {

using foundation::Value;

namespace {

// The last result for a file that needed no defaults filled in, keyed on the path and identity of
// the file it was read from. Touch handlers call the loader several times per event; a hit costs
// one stat and a compare instead of a read and a parse.
//
// A file changed within the current second cannot key it (see SettingsFile.cpp) and is read at
// every load, but mostly holds the bytes it held at the last: their parse is kept too, so such a
// load costs a read and a compare, not an XML parse. That is every load in the second after a
// settings change, several per touch.
struct LoaderCache {
    std::mutex lock;
    std::string path;
    std::optional<FileIdentity> key;
    Value result;
    LastParse lastParse;
};

LoaderCache& cache()
{
    static LoaderCache instance;
    return instance;
}

std::atomic<bool> g_cacheEnabled{true};
std::atomic<std::uint64_t> g_fileReads{0};

std::mutex g_resetsLock;
std::vector<SettingsReset> g_resets;

// Keeps what the user had: an unreadable file is moved beside the settings file, under a name of
// its own, before the defaults take its place; the reset is noted for the command to say and put
// in the system log. False when it could not be moved.
bool keepUnreadableFile(const std::string& path, const std::string& problem)
{
    std::optional<std::string> kept = keepDamagedFile(path);
    if (!kept)
        return false;
    SettingsReset reset { problem, kSettingsFilePath + kept->substr(path.size()) };
    foundation::logEvent("settingsReset", { { "problem", reset.problem }, { "kept", reset.keptAt } });
    std::lock_guard guard(g_resetsLock);
    g_resets.push_back(std::move(reset));
    return true;
}

// Step 4: fills every default the file lacks, app slots apart; answers whether F changed.
bool fillMissingDefaults(Value& settings, const Value& defaults)
{
    bool changed = false;
    Value::Dictionary* target = nullptr;
    for (const auto& [key, value] : *defaults.asDictionary()) {
        if (isAppSlotKey(key) || settings.find(key))
            continue;
        if (!target)
            target = settings.mutableDictionary();
        target->emplace(key, value);
        changed = true;
    }
    return changed;
}

} // namespace

Value loadSettings()
{
    auto path = foundation::hostPath(kSettingsFilePath);
    if (!path)
        return defaultSettings();

    bool useCache = g_cacheEnabled.load(std::memory_order_relaxed);
    if (useCache) {
        LoaderCache& c = cache();
        std::lock_guard guard(c.lock);
        if (c.key && c.path == *path && statIdentity(*path) == c.key)
            return c.result;
    }

    SettingsRead read;
    if (useCache) {
        LoaderCache& c = cache();
        std::lock_guard guard(c.lock);
        read = readSettingsFile(*path, {}, &c.lastParse);
    } else {
        read = readSettingsFile(*path);
    }
    g_fileReads.fetch_add(1, std::memory_order_relaxed);
    Value defaults = defaultSettings();
    switch (read.status) {
    case SettingsReadStatus::Failed:
        // Nothing is known about the file; leave it alone and try again on the next call.
        return defaults;
    case SettingsReadStatus::Unreadable:
        // A file that cannot be kept is not overwritten either.
        if (!keepUnreadableFile(*path, read.problem))
            return defaults;
        [[fallthrough]];
    case SettingsReadStatus::Missing:
        foundation::writePropertyList(*path, defaults);
        return defaults;
    case SettingsReadStatus::Read:
        break;
    }

    Value settings = std::move(read.dictionary);
    if (settings.count() == 0) {
        foundation::writePropertyList(*path, defaults);
        return defaults;
    }
    if (fillMissingDefaults(settings, defaults)) {
        foundation::writePropertyList(*path, settings);
        return settings;
    }
    if (useCache && read.cacheKey) {
        LoaderCache& c = cache();
        std::lock_guard guard(c.lock);
        c.path = *path;
        c.key = read.cacheKey;
        c.result = settings;
    }
    return settings;
}

std::vector<SettingsReset> takeSettingsResets()
{
    std::lock_guard guard(g_resetsLock);
    return std::exchange(g_resets, {});
}

std::string settingsResetMessage(const SettingsReset& reset)
{
    return std::string("the settings file ") + kSettingsFilePath + " could not be read (" + reset.problem
        + "); it was replaced by the defaults and the damaged file kept as " + reset.keptAt;
}

bool writeSettings(const Value& dictionary)
{
    if (!dictionary.asDictionary())
        return false;
    auto path = foundation::hostPath(kSettingsFilePath);
    return path && foundation::writePropertyList(*path, dictionary);
}

void setSettingsCacheEnabled(bool enabled)
{
    g_cacheEnabled.store(enabled, std::memory_order_relaxed);
    if (!enabled) {
        LoaderCache& c = cache();
        std::lock_guard guard(c.lock);
        c.key.reset();
        c.result = Value();
        c.lastParse = {};
    }
}

bool settingsCacheEnabled()
{
    return g_cacheEnabled.load(std::memory_order_relaxed);
}

std::uint64_t settingsFileReadCount()
{
    return g_fileReads.load(std::memory_order_relaxed);
}

} // namespace ombrel
