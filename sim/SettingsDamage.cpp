/*
 * Reports settings resets on stderr: each call takes whatever resets the loader queued and prints
 * one line for each, so the same reset is never said twice.
 */
#include "sim/SettingsDamage.h"

#include "settings/SettingsStore.h"

#include <ostream>

namespace ombrel::sim {

void saySettingsResets(const std::string& command, std::ostream& err)
{
    for (const SettingsReset& reset : takeSettingsResets())
        err << command << ": " << settingsResetMessage(reset) << '\n';
}

void loadSettingsSayingResets(const std::string& command, std::ostream& err)
{
    loadSettings();
    saySettingsResets(command, err);
}

} // namespace ombrel::sim
