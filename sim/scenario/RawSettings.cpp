/*
 * Turns scenario text into settings values of a named kind, and rewrites the settings file with
 * bytes the settings code would not write itself. parseRawValue dispatches on the kind word, using
 * realText for real and date and hexBytes for data; hexText is the reverse of hexBytes.
 * garbleSettingsFile locates the file under the device root, then removes, halves, empties or
 * refills it, and answers the bytes it wrote.
 */
#include "sim/scenario/RawSettings.h"

#include "platform/foundation/DeviceRoot.h"
#include "settings/SettingsStore.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

namespace ombrel::sim {

using foundation::Value;

namespace {

// nan, inf and -inf are matched by name before from_chars. Otherwise only text it consumes whole
// is accepted: "1.5x" stops at x and answers nothing, and empty text is refused.
std::optional<double> realText(const std::string& text)
{
    if (text == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf" || text == "-inf")
        return text[0] == '-' ? -INFINITY : INFINITY;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> hexBytes(const std::string& text)
{
    // An odd length is refused first, so each pair of characters is one byte: "a0ff" gives the two
    // bytes 160 and 255.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Both characters of a pair must be consumed as hex digits: "g1" or "1g" fails the whole
        // text.
        if (ec != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        bytes.push_back(char(value));
    }
    return bytes;
}

std::string hexText(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        // High nibble first, then low, in lowercase: byte 171 gives "ab".
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

std::optional<Value> parseRawValue(const std::string& kind, const std::string& text, std::string& error)
{
    // Set before any check, so it holds this message whenever a known kind's text is refused. Only
    // an unknown kind overwrites it.
    error = "\"" + text + "\" is not a " + kind + " value";
    if (kind == "bool") {
        if (text != "true" && text != "false")
            return std::nullopt;
        return Value::boolean(text == "true");
    }
    if (kind == "int") {
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            return std::nullopt;
        return Value::integer(value);
    }
    if (kind == "real" || kind == "date") {
        auto value = realText(text);
        if (!value)
            return std::nullopt;
        return kind == "real" ? Value::real(*value) : Value::date(*value);
    }
    if (kind == "string")
        return Value::string(text);
    if (kind == "data") {
        auto bytes = hexBytes(text);
        if (!bytes)
            return std::nullopt;
        return Value::data(Value::Bytes(bytes->begin(), bytes->end()));
    }
    if (kind == "array" || kind == "dict") {
        if (text != "empty")
            return std::nullopt;
        return kind == "array" ? Value::array() : Value::dictionary();
    }
    error = "unknown kind \"" + kind + "\"; use bool, int, real, string, data, date, array or dict";
    return std::nullopt;
}

std::optional<std::string> garbleSettingsFile(const std::string& what)
{
    auto path = foundation::hostPath(kSettingsFilePath);
    if (!path)
        return std::nullopt;
    std::string bytes;
    if (what == "missing") {
        // Gone, as when a person clears the phone's preferences; nothing is left to read.
        if (std::remove(path->c_str()) != 0 && errno != ENOENT)
            return std::nullopt;
        return bytes;
    }
    if (what == "truncated") {
        std::ifstream in(*path, std::ios::binary);
        std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Half the bytes, rounded down: a 7-byte file keeps its first 3. With no file the stream
        // reads nothing, so an empty file is written.
        bytes = whole.substr(0, whole.size() / 2);
    } else if (what != "empty") {
        auto decoded = hexBytes(what);
        if (!decoded)
            return std::nullopt;
        bytes = *decoded;
    }
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Checked after close, so a failure while flushing on close also counts as a failed write.
    if (!out)
        return std::nullopt;
    return bytes;
}

} // namespace ombrel::sim
