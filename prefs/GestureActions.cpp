/*
 * Supplies the settings pane's widget and gesture data: the standard widget order with display
 * titles, the stored list read from settings, and the gesture choices built from that list.
 * `gestureChoices` counts each surviving code as a 1-based position and offers the ones the
 * firmware keeps bound.
 */
#include "prefs/GestureActions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ombrel::prefs {

using foundation::Value;

namespace {

// The order of this table is the standard widget order, and each position in it is a gesture code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTitles = { {
    { "torch", "Torch" },
    { "brightness", "Brightness" },
    { "fb", "Facebook" },
    { "tweet", "Twitter" },
    { "dnd", "Do Not Disturb" },
    { "note", "Quick Note" },
    { "airplane", "Airplane Mode" },
    { "wifi", "Wi-Fi" },
    { "bluetooth", "Bluetooth" },
    { "respring", "Respring" },
} };

// Widgets left out of the list below 6.0.
bool needsSix(std::string_view code) { return code == "fb" || code == "tweet" || code == "dnd"; }

} // namespace

const std::vector<std::string>& standardWidgets()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> codes;
        for (const auto& [code, title] : kTitles)
            codes.emplace_back(code);
        return codes;
    }();
    return list;
}

std::string widgetTitle(std::string_view code)
{
    // A linear search of the table. An unknown code comes back as its own title.
    for (const auto& [known, title] : kTitles)
        if (known == code)
            return std::string(title);
    return std::string(code);
}

std::vector<std::string> storedWidgets(const Value& settings)
{
    std::vector<std::string> out;
    const Value* widgets = settings.find("kWidgets");
    const Value* enabled = widgets ? widgets->find("enabled") : nullptr;
    // Missing keys or a non-array "enabled" give an empty list, which `gestureChoices` treats as
    // the standard one.
    if (!enabled || !enabled->asArray())
        return out;
    // Non-string entries are dropped, so later codes move up one position.
    for (const Value& code : *enabled->asArray())
        if (const std::string* s = code.asString())
            out.push_back(*s);
    return out;
}

GestureChoices gestureChoices(const std::vector<std::string>& widgets, double systemVersion)
{
    const std::vector<std::string>& list = widgets.empty() ? standardWidgets() : widgets;
    const bool belowSix = systemVersion < 6.0;
    GestureChoices out { { "0" }, { "None" } };
    // Counts only the codes the list keeps, so the `needsSix` skip shifts every later position
    // down. For the standard list below 6.0, the positions are torch 1, brightness 2, note 3,
    // airplane 4, wifi 5, bluetooth 6 and respring 7. Positions 3 to 5 are then dropped, which
    // leaves "0", "1", "2", "6" and "7". At 6.0 or later, all ten positions are offered.
    int position = 0;
    for (const std::string& code : list) {
        if (belowSix && needsSix(code))
            continue; // not in the list the lock screen builds
        ++position;
        if (belowSix && position >= 3 && position <= 5)
            continue; // the lock screen unbinds these codes below 6.0
        out.values.push_back(std::to_string(position));
        out.titles.push_back(widgetTitle(code));
    }
    return out;
}

} // namespace ombrel::prefs
