#include "sim/scenario/SettingEdit.h"

#include "settings/DefaultSettings.h"
#include "settings/FeatureSettings.h"
#include "settings/SettingsStore.h"
#include "sim/scenario/ValueText.h"

namespace ombrel::sim {

using foundation::Value;

namespace {

// The slots the settings pane fills hold bundle identifiers, also those without a default
// (kApp3, kApp4, kPopupApp3).
bool isSlot(const std::string& key)
{
    auto numbered = [&](std::string_view prefix, char last) {
        return key.size() == prefix.size() + 1 && key.starts_with(prefix) && key.back() >= '0' && key.back() <= last;
    };
    return numbered("kApp", '4') || numbered("kPopupApp", '3');
}

} // namespace

SettingValue settingValue(const std::string& key, const std::string& text, const std::string& typeName)
{
    Value::Kind tableKind = defaultSettingKind(key);
    if (tableKind == Value::Kind::Null && isSlot(key))
        tableKind = Value::Kind::String;
    // A feature key reads whatever its file holds leniently, so it may be given a list or a
    // dictionary that names its own kind (a malformed policy, on purpose); other text takes the
    // feature's kind.
    if (tableKind == Value::Kind::Null && !text.starts_with('[') && !text.starts_with('{'))
        tableKind = featureSettingKind(key);
    Value::Kind kind = tableKind;
    if (!typeName.empty()) {
        auto named = parseKindName(typeName);
        if (!named)
            return { {}, "unknown type \"" + typeName + "\"; use bool, int, real, string, array or dict" };
        if (tableKind != Value::Kind::Null && *named != tableKind)
            return { {}, key + " is a " + kindName(tableKind) + " setting, not " + kindName(*named) };
        kind = *named;
    } else if (tableKind == Value::Kind::Null && (text.starts_with('[') || text.starts_with('{'))) {
        // JSON names its own kind, as the pane writes lists and dictionaries.
        kind = text.starts_with('[') ? Value::Kind::Array : Value::Kind::Dictionary;
    } else if (tableKind == Value::Kind::Null) {
        return { {}, key + " is not a known setting; give its kind with --type bool|int|real|string|array|dict" };
    }
    auto value = parseValue(text, kind);
    if (!value) {
        std::string why = "\"" + text + "\" is not a valid " + kindName(kind) + " for " + key;
        if (kind == Value::Kind::Boolean)
            why += " (use true/false, yes/no or 1/0)";
        if (kind == Value::Kind::Array || kind == Value::Kind::Dictionary)
            why += " (JSON of that kind, without null)";
        return { {}, why };
    }
    return { std::move(value), {} };
}

bool writeSetting(const std::string& key, const Value& value)
{
    Value settings = loadSettings();
    settings.set(key, value);
    return writeSettings(settings);
}

} // namespace ombrel::sim
