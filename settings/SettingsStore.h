#pragma once
// The settings loader and writer. The settings file is a property list whose root is a dictionary;
// the loader fills in missing defaults (writing the file back when it did) and never fails.

#include "platform/foundation/Value.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

inline constexpr const char* kSettingsFilePath = "/var/mobile/Library/Preferences/com.qx.ombrel.plist";
// An unreadable settings file is kept beside it before the defaults replace it (KeptCopies.h).

// The settings loader: the file's dictionary with the defaults filled in, or the 57 defaults when
// there is no usable file. Each call returns its own copy (copy-on-write, so it costs nothing until
// the caller changes it). Without a device root nothing is read or written: the defaults come back.
foundation::Value loadSettings();

// A settings file that held no dictionary and that the loader replaced by the defaults: what was
// wrong with it and the device path its bytes are kept at. Each reset is also put in the system log
// as the event "settingsReset" {problem, kept}, which the simulated device's trace hears.
struct SettingsReset {
    std::string problem;
    std::string keptAt;
};
// Outside the default table (a fresh file holds exactly the defaults): the name of the newest kept
// copy whose reset the person has seen in the settings pane, which then shows it no longer.
inline constexpr const char* kSettingsResetSeenKey = "kSettingsResetSeen";

// The resets since the last call, oldest first, in this process; taken, so each is said once.
std::vector<SettingsReset> takeSettingsResets();
// One sentence for a person: what happened, what was wrong, where the copy is.
std::string settingsResetMessage(const SettingsReset&);

// Replaces the whole settings file atomically with the dictionary; false when the value is not a
// dictionary or the file could not be written.
bool writeSettings(const foundation::Value& dictionary);

// The loader remembers its last result for an unchanged file (see SettingsFile.cpp); switched off,
// every call reads and parses the file. On by default.
void setSettingsCacheEnabled(bool);
bool settingsCacheEnabled();

// How many times the loader has read the file since the process started (cache misses).
std::uint64_t settingsFileReadCount();

} // namespace ombrel
