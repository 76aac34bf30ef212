#pragma once
// What the verbs that read the settings tell a person about a damaged settings file: the loader
// replaces it by the defaults and keeps its bytes (settings/KeptCopies.h); the verb says so once on
// stderr, with what was wrong and where the copy is, instead of carrying on as if nothing happened.

#include <iosfwd>
#include <string>

namespace ombrel::sim {

// Says every reset this process's loader made since the last call ("COMMAND: the settings file ...").
void saySettingsResets(const std::string& command, std::ostream& err);

// Runs the loader once on the device root already set, as the phone's library does before anyone
// looks at the settings, and says what it reset.
void loadSettingsSayingResets(const std::string& command, std::ostream& err);

} // namespace ombrel::sim
