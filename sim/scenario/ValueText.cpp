/*
 * Turns settings values into one-line text and into JSON, and reads command-line text back into a
 * value of a named kind. valueText uses realText and hexText, and borrows valueJson's form for
 * dates. parseValue reads numbers through parseWhole, and hands arrays and dictionaries to
 * fromJson, which recurses with a depth limit. kindName and parseKindName share their names, so
 * the six parseable kinds survive a round trip.
 */
#include "sim/scenario/ValueText.h"

#include <limits>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ombrel::sim {

using foundation::Value;

namespace {

// to_chars gives the shortest text that reads back to the same double, and to_string is the
// fallback if the buffer is too small. ".0" is added only when there is no point or exponent, so
// 3.0 shows as "3.0" rather than looking like the integer "3". Text such as "1e+21" is left alone,
// and so are infinities and NaN.
std::string realText(double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// Two lowercase digits per byte, high half first: 167 gives "a7". Empty data gives "".
std::string hexText(const Value::Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The cast to unsigned char keeps bytes above 127 in the range tolower accepts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Succeeds only when from_chars takes every character: "12x", "" and out-of-range numbers all give
// nothing. from_chars also refuses a leading "+" or blank.
template<typename Number>
std::optional<Number> parseWhole(std::string_view text)
{
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::string valueText(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return "(null)";
    case Value::Kind::Boolean:
        return value.boolValue() ? "true" : "false";
    case Value::Kind::Integer:
        return std::to_string(value.integerValue());
    case Value::Kind::Real:
        return realText(value.doubleValue());
    case Value::Kind::String:
        // Quoting through a JSON dump escapes quotes and control characters while keeping
        // non-ASCII text as it is. Invalid UTF-8 is replaced rather than throwing.
        return nlohmann::json(*value.asString()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case Value::Kind::Data:
        return "<" + hexText(*value.asData()) + ">";
    case Value::Kind::Date:
        return valueJson(value).get<std::string>();
    case Value::Kind::Array: {
        std::string text = "(";
        const char* gap = "";
        // The gap is empty before the first element, so [1, 2] shows as "(1, 2)" and an empty
        // array as "()".
        for (const Value& element : *value.asArray()) {
            text += gap + valueText(element);
            gap = ", ";
        }
        return text + ")";
    }
    case Value::Kind::Dictionary: {
        std::string text = "{";
        // Each entry shows as " key = value;", so {a: 1} shows as "{ a = 1; }" and an empty
        // dictionary as "{ }".
        for (const auto& [key, element] : *value.asDictionary())
            text += " " + key + " = " + valueText(element) + ";";
        return text + " }";
    }
    }
    // Reached only for a kind outside the cases above.
    return {};
}

nlohmann::json valueJson(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Boolean:
        return value.boolValue();
    case Value::Kind::Integer:
        return value.integerValue();
    case Value::Kind::Real:
        return value.doubleValue();
    case Value::Kind::String:
        return *value.asString();
    case Value::Kind::Data:
        // Data is a bare hex string here, without the angle brackets of valueText.
        return hexText(*value.asData());
    case Value::Kind::Date: {
        // Seconds since 2001-01-01 shown as a UTC time; 978307200 is that date in Unix time.
        std::time_t seconds = std::time_t(std::floor(*value.asDate() + 978307200.0));
        std::tm utc{};
        ::gmtime_r(&seconds, &utc);
        char buffer[32];
        // The format is ISO 8601 to the second, for example "2001-01-01T00:00:00Z" for a date of
        // 0.
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
        return buffer;
    }
    case Value::Kind::Array: {
        nlohmann::json list = nlohmann::json::array();
        for (const Value& element : *value.asArray())
            list.push_back(valueJson(element));
        return list;
    }
    case Value::Kind::Dictionary: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : *value.asDictionary())
            object[key] = valueJson(element);
        return object;
    }
    }
    return nullptr;
}

namespace {

// A JSON value as a property-list value: objects as dictionaries, numbers written without a
// fraction or exponent as integers; null (which a property list cannot hold), integers past 64
// bits and nesting deeper than a settings pane writes are refused.
std::optional<Value> fromJson(const nlohmann::json& json, int depth)
{
    // The top level is depth 0, so up to 33 nested levels are accepted.
    constexpr int kDeepest = 32;
    if (depth > kDeepest)
        return std::nullopt;
    switch (json.type()) {
    case nlohmann::json::value_t::boolean: return Value::boolean(json.get<bool>());
    case nlohmann::json::value_t::number_integer: return Value::integer(json.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        // Unsigned numbers above the int64 maximum would wrap when converted, so they are refused.
        if (json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return Value::integer(std::int64_t(json.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
        if (!std::isfinite(json.get<double>()))
            return std::nullopt;
        return Value::real(json.get<double>());
    case nlohmann::json::value_t::string: return Value::string(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        Value::Array elements;
        for (const nlohmann::json& element : json) {
            auto value = fromJson(element, depth + 1);
            if (!value)
                return std::nullopt;
            elements.push_back(std::move(*value));
        }
        return Value::array(std::move(elements));
    }
    case nlohmann::json::value_t::object: {
        Value::Dictionary entries;
        for (const auto& [key, element] : json.items()) {
            auto value = fromJson(element, depth + 1);
            if (!value)
                return std::nullopt;
            entries.emplace(key, std::move(*value));
        }
        return Value::dictionary(std::move(entries));
    }
    // Null, and any other JSON type, ends the whole conversion with nothing.
    default: return std::nullopt;
    }
}

} // namespace

// Only these six kinds can be named; null, data and date have no name here to parse.
std::optional<Value::Kind> parseKindName(std::string_view name)
{
    for (Value::Kind kind : {Value::Kind::Boolean, Value::Kind::Integer, Value::Kind::Real, Value::Kind::String,
             Value::Kind::Array, Value::Kind::Dictionary}) {
        if (name == kindName(kind))
            return kind;
    }
    return std::nullopt;
}

const char* kindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Boolean: return "bool";
    case Value::Kind::Integer: return "int";
    case Value::Kind::Real: return "real";
    case Value::Kind::String: return "string";
    case Value::Kind::Array: return "array";
    case Value::Kind::Dictionary: return "dict";
    // Other kinds take the name foundation::Value gives them.
    default: return Value::kindName(kind);
    }
}

std::optional<Value> parseValue(std::string_view text, Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Boolean:
        // The words match in any case ("YES", "True"). Anything else, such as "2", is refused.
        for (const char* yes : {"true", "yes", "1"}) {
            if (equalsIgnoringCase(text, yes))
                return Value::boolean(true);
        }
        for (const char* no : {"false", "no", "0"}) {
            if (equalsIgnoringCase(text, no))
                return Value::boolean(false);
        }
        return std::nullopt;
    case Value::Kind::Integer:
        if (auto number = parseWhole<std::int64_t>(text))
            return Value::integer(*number);
        return std::nullopt;
    case Value::Kind::Real:
        // from_chars accepts "inf" and "nan", so finiteness is checked separately.
        if (auto number = parseWhole<double>(text); number && std::isfinite(*number))
            return Value::real(*number);
        return std::nullopt;
    case Value::Kind::String:
        // The text is kept verbatim, and surrounding quotes are not removed.
        return Value::string(std::string(text));
    case Value::Kind::Array:
    case Value::Kind::Dictionary: {
        // Parsing with exceptions off marks bad JSON as discarded instead of throwing.
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        // Both comparisons must agree with the kind: "[1]" is refused for a dictionary, and "{}"
        // is refused for an array.
        if (json.is_discarded() || json.is_array() != (kind == Value::Kind::Array) || json.is_object() != (kind == Value::Kind::Dictionary))
            return std::nullopt;
        return fromJson(json, 0);
    }
    default:
        return std::nullopt;
    }
}

} // namespace ombrel::sim
