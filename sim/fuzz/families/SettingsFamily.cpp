// Settings changed as nobody would: `set` (numbers mostly within the key's sane range, else its
// ends, just past them, negative, zero, huge and the largest float; words the key's table holds and
// words it does not), `setraw` (values of any kind, for any key) and `garbage-settings` (files
// that are empty, cut short or bytes at random). Under `--settings` these draws play waits.
#include "sim/fuzz/families/FuzzFamily.h"

#include "settings/DefaultSettings.h"
#include "settings/SettingRanges.h"
#include "sim/scenario/RawSettings.h"

#include <algorithm>
#include <limits>

namespace ombrel::sim {

namespace {

const char* const kBundleIDs[] = { "com.apple.AppStore", "com.apple.MobileSMS", "com.apple.mobilemail",
    "com.apple.Preferences", "com.apple.mobileipod", "com.apple.calculator", "com.apple.mobilesafari",
    "com.example.not-installed", "", "__NONE__" };
// The header's looks: the fonts the settings pane offers, the theme names, and values the tables
// do not hold (a colour string, a name beyond ASCII, an unknown face).
const char* const kFonts[] = { "AvenirNext-Medium", "CourierNewPSMT", "AmericanTypewriter-Bold", "MarkerFelt-Thin", "Chalkduster",
    "HelveticaNeue", "Noteworthy-Light", "_default", "NoSuchFont-Bold", "Ch\xc3\xa4lk" };
const char* const kThemes[] = { "_default", "_white", "_black", "_purple", "_red", "_green", "_pink", "0.5|0.5|0.5", "_mauve", "1|0" };
const char* const kSlots[] = { "kApp0", "kApp1", "kApp2", "kApp3", "kApp4", "kPopupApp0", "kPopupApp1", "kPopupApp2",
    "kPopupApp3" };
const char* const kRawValues[][2] = { { "real", "nan" }, { "real", "inf" }, { "real", "-inf" }, { "real", "-1e300" },
    { "real", "1e300" }, { "real", "3.4028234663852886e+38" }, { "real", "-3.4028234663852886e+38" }, { "real", "0" },
    { "real", "-75" }, { "int", "0" }, { "int", "-1" }, { "int", "9223372036854775807" },
    { "int", "75" }, { "bool", "true" }, { "bool", "false" }, { "string", "75" }, { "string", "yes" },
    { "string", "com.apple.MobileSMS" }, { "data", "00ff" }, { "date", "0" }, { "array", "empty" }, { "dict", "empty" } };

double numberFor(FuzzContext& c, const std::string& key)
{
    // Within the key's sane range most of the time; else its very ends, just past them (read as
    // the default or as the end passed), and the values that break geometry: negative, zero, huge,
    // the largest float.
    const SettingRange* range = settingRange(key);
    const double min = range ? range->min : 0, max = range ? range->max : 150;
    const double step = std::max(0.001, (max - min) / 1000);
    const double largestFloat = std::numeric_limits<float>::max();
    const double edges[] = { min, max, min - step, max + step, 0, -1, -75, -1e9, 1e9, 1e300, -1e300, largestFloat,
        -largestFloat, 0.0001, 320, 568 };
    return c.chance(0.6) ? c.uniform(min, max) : edges[c.pick(std::size(edges))];
}

std::string setLine(FuzzContext& c, const host::Device&)
{
    if (c.chance(0.1))
        return widgetsLine(c);
    foundation::Value defaults = defaultSettings();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *defaults.asDictionary())
        keys.push_back(key);
    for (const char* slot : kSlots)
        keys.push_back(slot);
    std::string key = keys[c.pick(keys.size())];
    foundation::Value::Kind kind = defaultSettingKind(key);
    std::string value;
    if (kind == foundation::Value::Kind::Boolean) {
        value = c.chance(0.5) ? "yes" : "no";
    } else if (kind == foundation::Value::Kind::Real || kind == foundation::Value::Kind::Integer) {
        value = numberText(numberFor(c, key));
    } else {
        bool slot = key.starts_with("kApp") || key.starts_with("kPopupApp");
        if (key == "kRightView" || key == "kLeftView")
            value = c.chance(0.7) ? panelChoice(c) : kFuzzWords[c.pick(std::size(kFuzzWords))];
        else if (key.starts_with("kActivator")) { // gesture codes: positions in the widget list, and worse
            value = c.chance(0.8) ? std::to_string(c.pick(11)) : kFuzzWords[c.pick(std::size(kFuzzWords))];
            c.gesturesBound = c.gesturesBound || value != "0";
        }
        else if (key == "kDateHeaderFont")
            value = c.chance(0.8) ? kFonts[c.pick(std::size(kFonts))] : kFuzzWords[c.pick(std::size(kFuzzWords))];
        else if (key.ends_with("Theme") || key == "kDateHeaderFontColor")
            value = c.chance(0.8) ? kThemes[c.pick(std::size(kThemes))] : kFuzzWords[c.pick(std::size(kFuzzWords))];
        else
            value = slot ? kBundleIDs[c.pick(std::size(kBundleIDs) - 2)] : kFuzzWords[c.pick(std::size(kFuzzWords))];
    }
    return "set " + key + ' ' + value;
}

std::string setRawLine(FuzzContext& c, const host::Device&)
{
    foundation::Value defaults = defaultSettings();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *defaults.asDictionary())
        keys.push_back(key);
    keys.push_back("kApp3");
    keys.push_back("kNotASetting");
    const auto& raw = kRawValues[c.pick(std::size(kRawValues))];
    return "setraw " + keys[c.pick(keys.size())] + ' ' + raw[0] + ' ' + raw[1];
}

std::string garbageLine(FuzzContext& c, const host::Device&)
{
    switch (c.pick(4)) {
    case 0: return "garbage-settings empty";
    case 1: return "garbage-settings truncated";
    case 2: return "garbage-settings " + hexText("<?xml version=\"1.0\"?><plist><dict><key>enabled</key>");
    default: {
        std::string bytes;
        for (std::size_t i = 0, n = 1 + c.pick(48); i < n; ++i)
            bytes.push_back(char(c.pick(256)));
        return "garbage-settings " + hexText(bytes);
    }
    }
}

} // namespace

std::string widgetsLine(FuzzContext& c, bool everyCode)
{
    // The widget list the gesture codes index into; now and then an entry of another kind.
    static const char* const kCodes[] = { "torch", "brightness", "note", "fb", "tweet", "dnd", "airplane", "wifi", "bluetooth",
        "respring", "Torch", "" };
    std::string list;
    // Every widget code at once now and then, in a shuffled order, so each is reachable by some code.
    if (everyCode || c.chance(0.3)) {
        std::vector<std::string> all(std::begin(kCodes), std::end(kCodes) - 2);
        std::shuffle(all.begin(), all.end(), c.random);
        for (std::size_t i = 0; i < all.size(); ++i)
            list += std::string(i ? ", " : "") + "\"" + all[i] + "\"";
        return "set kWidgets {\"enabled\": [" + list + "]}";
    }
    for (std::size_t i = 0, n = c.pick(8); i < n; ++i)
        list += std::string(i ? ", " : "") + (c.chance(0.05) ? "1" : "\"" + std::string(kCodes[c.pick(std::size(kCodes))]) + "\"");
    return "set kWidgets {\"enabled\": [" + list + "]}";
}

FuzzFamily settingsFamily()
{
    return {
        .name = "settings",
        .lines = "set KEY VALUE, setraw KEY KIND VALUE, garbage-settings BYTES",
        .mix = { { "set", 7, setLine }, { "setraw", 5, setRawLine }, { "garbage-settings", 2, garbageLine } },
        .changesSettings = true,
    };
}

} // namespace ombrel::sim
