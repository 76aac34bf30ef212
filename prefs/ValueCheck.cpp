/*
 * Checks a value bound for the settings file against the kind the default table gives its key.
 * Number keys accept text or a finite, non-boolean number; the result is range-checked and rounded
 * for integer keys. Boolean and text keys take only a value of that kind. Other keys pass
 * unchanged, except the app slots, which must be text. Each refusal returns no value and a message
 * that names the row by its title.
 */
#include "prefs/ValueCheck.h"
#include "settings/DefaultSettings.h"
#include "settings/SettingRanges.h"

#include <cmath>
#include <sstream>

namespace ombrel::prefs {

using foundation::Value;

namespace {

std::string number(double v)
{
    std::ostringstream out;
    // The stream's default precision applies: 2.5 prints "2.5", but 1234567 prints "1.23457e+06".
    out << v;
    return out.str();
}

// A whole, finite decimal number; leading and trailing spaces allowed. Read the same in every
// locale: "1,5" is no number, whatever the Settings application's decimal point.
std::optional<double> readNumber(std::string_view text)
{
    // Only spaces are trimmed; a tab left at either end goes to the parser as part of the text.
    while (text.starts_with(' '))
        text.remove_prefix(1);
    while (text.ends_with(' '))
        text.remove_suffix(1);
    return foundation::parseDecimal(text);
}

CheckedValue refuse(std::string why) { return { std::nullopt, std::move(why) }; }

} // namespace

CheckedValue checkSettingValue(const std::string& key, const Value& value, const std::string& title)
{
    const Value::Kind kind = defaultSettingKind(key);
    switch (kind) {
    case Value::Kind::Real:
    case Value::Kind::Integer: {
        std::optional<double> v;
        if (const std::string* text = value.asString()) {
            v = readNumber(*text);
            if (!v)
                return refuse("\"" + *text + "\" is not a number; " + title + " is left as it was");
        } else if (value.isNumber() && value.kind() != Value::Kind::Boolean && std::isfinite(value.doubleValue())) {
            v = value.doubleValue();
        } else {
            return refuse(title + " takes a number; it is left as it was");
        }
        // Keys with no range entry take any finite number.
        if (const SettingRange* range = settingRange(key); range && (*v < range->min || *v > range->max))
            return refuse(title + " goes from " + number(range->min) + " to " + number(range->max) + "; " + number(*v) + " was not stored");
        // Integer keys are rounded half away from zero: 2.5 is stored as 3, and -2.5 as -3.
        return { kind == Value::Kind::Integer ? Value::integer(std::llround(*v)) : Value::real(*v), {} };
    }
    case Value::Kind::Boolean:
        // Only a real boolean is let in; the number 1 or the text "YES" is refused.
        if (value.kind() != Value::Kind::Boolean)
            return refuse(title + " is on or off; it is left as it was");
        return { value, {} };
    case Value::Kind::String:
        if (!value.asString())
            return refuse(title + " takes text; it is left as it was");
        return { value, {} };
    default:
        // Keys outside the default table (the further app slots) hold text.
        if (key.starts_with("kApp") || key.starts_with("kPopupApp")) {
            if (!value.asString())
                return refuse(title + " takes an application; it is left as it was");
        }
        return { value, {} };
    }
}

} // namespace ombrel::prefs
