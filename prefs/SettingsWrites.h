#pragma once
// What the pane may write into. The pane sets keys only in a settings file it has read as a
// dictionary that holds settings. A missing file, one holding an empty dictionary and one that is
// no property list are the library's to replace: its loader gives such a file all the defaults,
// application slots included, which a file the pane had made with one key in it would never get
// (the next lock screen would show no icons).

#include "platform/foundation/Value.h"
#include <optional>
#include <string>

namespace ombrel::prefs {

struct SettingsForStore {
    std::optional<foundation::Value> dictionary; // the file's settings, when the pane may store into them
    std::string refusal;                          // else why not, said as the Settings application says it
};
SettingsForStore readSettingsForStore();

// Sets one key (a null value removes it) in the file as it is now. A refusal is reported to the
// person and leaves the file as it was; false then.
bool storeSetting(const std::string& key, const foundation::Value&);

} // namespace ombrel::prefs
