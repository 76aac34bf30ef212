#pragma once
// A Settings page as JSON, as `ombrel prefs show --json` prints it and the page draws it:
// {title, path, sections: [{header, footer, rows: [{title, kind, key, value, shown, checked, min,
// max, action, label}]}], error}; a row leaves out what it does not have; `label` names an untitled
// slider by the row above it (how the slider is addressed).

#include "host/settings/SettingsApp.h"
#include <nlohmann/json.hpp>

namespace ombrel::sim::live {

nlohmann::ordered_json paneJson(const host::SettingsPage&);

} // namespace ombrel::sim::live
