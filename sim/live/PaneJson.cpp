/*
 * Turns a Settings page into ordered JSON, so keys come out in the order they are inserted.
 * `paneJson` walks each section's rows and builds each one with `rowJson`. It then adds a `label`
 * to an untitled slider from the row just above it.
 */
#include "sim/live/PaneJson.h"
#include "sim/scenario/ValueText.h"

namespace ombrel::sim::live {

namespace {

// Title and kind are always written; other fields only when set. `checked` appears only when true,
// and min and max appear whenever they are present, even at 0.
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
        // The loop uses an index so a slider can reach the row before it; a slider that is a
        // section's first row gets no label.
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            nlohmann::ordered_json row = rowJson(s.rows[i]);
            // An untitled slider is named by the row above it, as the page shows it.
            if (s.rows[i].kind == "slider" && s.rows[i].title.empty() && i > 0)
                row["label"] = s.rows[i - 1].title;
            rows.push_back(std::move(row));
        }
        // Header and footer are always written, even when they are empty.
        sections.push_back({ { "header", s.header }, { "footer", s.footer }, { "rows", rows } });
    }
    nlohmann::ordered_json out = { { "title", page.title }, { "path", page.path }, { "sections", sections } };
    // The error is written only when it is not empty.
    if (!page.error.empty())
        out["error"] = page.error;
    return out;
}

} // namespace ombrel::sim::live
