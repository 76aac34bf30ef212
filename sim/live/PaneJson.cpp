#include "sim/live/PaneJson.h"
#include "sim/scenario/ValueText.h"

namespace ombrel::sim::live {

namespace {

nlohmann::ordered_json rowJson(const host::SettingsRow& row)
{
    nlohmann::ordered_json out = { { "title", row.title }, { "kind", row.kind } };
    if (!row.key.empty())
        out["key"] = row.key;
    if (!row.value.isNull())
        out["value"] = valueJson(row.value);
    if (!row.shown.empty())
        out["shown"] = row.shown;
    if (row.checked)
        out["checked"] = true;
    if (row.minimum)
        out["min"] = *row.minimum;
    if (row.maximum)
        out["max"] = *row.maximum;
    if (!row.action.empty())
        out["action"] = row.action;
    return out;
}

} // namespace

nlohmann::ordered_json paneJson(const host::SettingsPage& page)
{
    nlohmann::ordered_json sections = nlohmann::ordered_json::array();
    for (const host::SettingsSection& s : page.sections) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const host::SettingsRow& r : s.rows)
            rows.push_back(rowJson(r));
        sections.push_back({ { "header", s.header }, { "footer", s.footer }, { "rows", rows } });
    }
    nlohmann::ordered_json out = { { "title", page.title }, { "path", page.path }, { "sections", sections } };
    if (!page.error.empty())
        out["error"] = page.error;
    return out;
}

} // namespace ombrel::sim::live
