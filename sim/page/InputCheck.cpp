/*
 * Validates one client message against a fixed table of forms. checkInput parses the text without
 * exceptions and requires an object with a string type. It then strips and checks an optional id,
 * picks the form through formOf, checks each of the form's fields with checkField, and refuses any
 * key the form does not name. Each step returns an InputRefusal at its first failure. The refusal
 * carries the type only when it is a known one, and the id only once the id has passed goodId.
 * forms builds its table once and every later call shares it.
 */
#include "sim/page/InputCheck.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

namespace ombrel::sim::page {

namespace {

using nlohmann::json;

// Each kind selects one branch of checkField. Whole demands an integer JSON number, Number takes
// any finite number, and Path is a list of non-empty text items.
enum class Kind { Number, Whole, Text, Digits, Flag, Path, Phase };

struct Field {
    std::string_view name;
    Kind kind;
    // Whole checks its value against the same two bounds.
    double low = 0, high = 0;         // Number: inclusive range
    std::size_t maxBytes = 0;         // Text, Digits, Path items
    // An absent optional field is skipped; a present one is still checked.
    bool optional = false;
};

// One form a message can take: its type and, for types with several forms, the value of the
// field that chooses it ("name" of a button, "action" of a pane message).
struct Form {
    std::string_view type;
    std::string_view chooser;
    std::string_view choice;
    // Apart from type and the chooser, these are the only keys a message of this form may carry.
    std::vector<Field> fields;
};

// Points on the screen, with room for a finger that slides past its edges.
constexpr double kCoordinateLow = -1000, kCoordinateHigh = 10000;
constexpr std::size_t kMaxPathItems = 16;
constexpr std::size_t kMaxIdBytes = 64;
constexpr double kMaxIdNumber = 9007199254740992.0; // 2^53: every integer up to it is exact

const Field kX{"x", Kind::Number, kCoordinateLow, kCoordinateHigh};
const Field kY{"y", Kind::Number, kCoordinateLow, kCoordinateHigh};
// For a path, maxBytes bounds each title in the list, while kMaxPathItems bounds how many titles
// there are.
const Field kPath{"path", Kind::Path, 0, 0, 256};
const Field kRow{"row", Kind::Text, 0, 0, 256};

const std::vector<Form>& forms()
{
    // A type with an empty chooser needs exactly one entry here, because formOf returns the first
    // such match.
    static const std::vector<Form> table{
        // "seq" numbers a page's touches, so it can tell which frame first shows one.
        {"touch", "", "", {{"phase", Kind::Phase}, kX, kY, {"seq", Kind::Whole, 0, 4294967295.0, 0, true}}},
        {"button", "name", "lock", {}},
        {"button", "name", "home", {}},
        {"button", "name", "restart", {}},
        {"button", "name", "keypad-dismiss", {}},
        {"button", "name", "passcode", {{"code", Kind::Digits, 0, 0, 16}}},
        {"button", "name", "bulletin",
         {{"app", Kind::Text, 0, 0, 128}, {"title", Kind::Text, 0, 0, 256}, {"message", Kind::Text, 0, 0, 2048}}},
        {"button", "name", "media", {{"on", Kind::Flag}}},
        {"button", "name", "charging", {{"on", Kind::Flag}}},
        {"pane", "action", "show", {kPath}},
        {"pane", "action", "tap", {kPath, kRow}},
        {"pane", "action", "slide", {kPath, kRow, {"value", Kind::Number, -1e6, 1e6}}},
        {"pane", "action", "type", {kPath, kRow, {"value", Kind::Text, 0, 0, 1024}}},
        {"drive", "", "", {}},
        {"keyframe", "", "", {}},
        {"drawn", "", "", {{"number", Kind::Whole, 0, 4294967295.0}}},
    };
    return table;
}

// Text a person could type or a page could show: control characters other than tab and line
// breaks have no business in a title or a message.
bool plainText(const std::string& text)
{
    for (unsigned char c : text) {
        // 0x7f is DEL. Bytes from 0x80 up pass, so UTF-8 text beyond ASCII is allowed.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            return false;
    }
    return true;
}

std::optional<std::string> checkText(const json& value, std::size_t maxBytes)
{
    if (!value.is_string())
        return "not text";
    const auto& text = value.get_ref<const std::string&>();
    // Counted in bytes, not characters, so a 128-byte limit holds 64 two-byte characters.
    if (text.size() > maxBytes)
        return "longer than " + std::to_string(maxBytes) + " bytes";
    if (!plainText(text))
        return "holds control characters";
    return std::nullopt;
}

std::optional<std::string> checkField(const Field& field, const json& value)
{
    switch (field.kind) {
    case Kind::Number: {
        if (!value.is_number())
            return "not a number";
        const double number = value.get<double>();
        // Integers pass here too, read as doubles. A NaN would fail both comparisons and slip
        // through, which is why isfinite is tested first.
        if (!std::isfinite(number) || number < field.low || number > field.high)
            return "out of range";
        return std::nullopt;
    }
    case Kind::Whole:
        // 1.0 is refused, because the library keeps a number written with a decimal point as a
        // float even when it is whole.
        if (!value.is_number_integer() && !value.is_number_unsigned())
            return "not a whole number";
        // With the bounds 0 and 4294967295 used by seq and number, any accepted value fits in 32
        // bits.
        if (value.get<double>() < field.low || value.get<double>() > field.high)
            return "out of range";
        return std::nullopt;
    case Kind::Text:
        return checkText(value, field.maxBytes);
    case Kind::Digits: {
        if (auto error = checkText(value, field.maxBytes))
            return error;
        // Runs only after checkText has confirmed a string, so get_ref cannot throw. An empty code
        // passes.
        for (char c : value.get_ref<const std::string&>()) {
            if (c < '0' || c > '9')
                return "not digits";
        }
        return std::nullopt;
    }
    case Kind::Flag:
        return value.is_boolean() ? std::nullopt : std::optional<std::string>("not true or false");
    case Kind::Phase: {
        // A non-string or any other word falls through to the error.
        for (std::string_view phase : {"down", "move", "up", "cancel"}) {
            if (value.is_string() && value.get_ref<const std::string&>() == phase)
                return std::nullopt;
        }
        return "not down, move, up or cancel";
    }
    case Kind::Path: {
        if (!value.is_array())
            return "not a list";
        if (value.size() > kMaxPathItems)
            return "more than " + std::to_string(kMaxPathItems) + " pages";
        for (const auto& item : value) {
            if (auto error = checkText(item, field.maxBytes))
                return "a page title " + *error;
            // checkText has passed, so item is known to be a string here.
            if (item.get_ref<const std::string&>().empty())
                return "an empty page title";
        }
        return std::nullopt;
    }
    }
    return "unknown kind";
}

bool goodId(const json& id)
{
    if (id.is_string())
        return id.get_ref<const std::string&>().size() <= kMaxIdBytes;
    if (id.is_number_integer())
        return std::fabs(id.get<double>()) <= kMaxIdNumber;
    return false;
}

// The form of a message of a known type: the only one, or the one its chooser field names.
std::variant<const Form*, std::string> formOf(const std::string& type, const json& message)
{
    const Form* found = nullptr;
    std::string_view chooser;
    for (const Form& form : forms()) {
        if (form.type != type)
            continue;
        // The last matching form's chooser names the field in the errors below. Every button form
        // uses name and every pane form uses action.
        chooser = form.chooser;
        if (form.chooser.empty())
            return &form;
        const auto value = message.find(form.chooser);
        // The chooser's value must be a string equal to the choice: {"name":"home"} picks the home
        // form, while {"name":5} picks none.
        if (value != message.end() && value->is_string() && value->get_ref<const std::string&>() == form.choice)
            found = &form;
    }
    if (found)
        return found;
    if (chooser.empty())
        return std::string("unknown type");
    // A button with no name gives "missing field name"; a button named "jump" gives "unknown
    // name".
    if (!message.contains(chooser))
        return "missing field " + std::string(chooser);
    return "unknown " + std::string(chooser);
}

} // namespace

CheckedInput checkInput(std::string_view text)
{
    // Size is checked first, so an oversized text is never parsed.
    if (text.size() > kMaxInputBytes)
        return InputRefusal{"message too large (at most " + std::to_string(kMaxInputBytes) + " bytes)", nullptr, nullptr};
    // Without exceptions: a discarded value stands for text that is not JSON (bad UTF-8 included).
    json message = json::parse(text, nullptr, false);
    if (message.is_discarded())
        return InputRefusal{"not JSON", nullptr, nullptr};
    if (!message.is_object())
        return InputRefusal{"not a JSON object", nullptr, nullptr};

    const auto typeField = message.find("type");
    if (typeField == message.end() || !typeField->is_string())
        return InputRefusal{"no type", nullptr, nullptr};
    const std::string type = typeField->get<std::string>();
    // Echo the type only when it is one of ours: the error stays small and says nothing new.
    json request = nullptr;
    for (const Form& form : forms()) {
        if (form.type == type)
            request = type;
    }

    json id = nullptr;
    if (const auto idField = message.find("id"); idField != message.end()) {
        if (!goodId(*idField))
            return InputRefusal{"id: not a short string or an integer", request, nullptr};
        id = *idField;
        // Removed so the key check below does not count it as unknown, and so the backend never
        // sees it.
        message.erase("id");
    }
    // The id is checked before this, so even an unknown type gets a good id back.
    if (request.is_null())
        return InputRefusal{"unknown type", nullptr, id};

    const auto form = formOf(type, message);
    if (const auto* error = std::get_if<std::string>(&form))
        return InputRefusal{*error, request, id};
    const Form& chosen = *std::get<const Form*>(form);

    for (const Field& field : chosen.fields) {
        const auto value = message.find(field.name);
        if (value == message.end()) {
            if (field.optional)
                continue;
            return InputRefusal{"missing field " + std::string(field.name), request, id};
        }
        if (auto error = checkField(field, *value))
            return InputRefusal{std::string(field.name) + ": " + *error, request, id};
    }
    for (const auto& item : message.items()) {
        const std::string& name = item.key();
        // The chooser counts as known, so a button's name passes even though its form's fields
        // leave it out.
        bool known = name == "type" || name == chosen.chooser;
        for (const Field& field : chosen.fields)
            known = known || name == field.name;
        if (!known)
            return InputRefusal{"unknown field " + name.substr(0, 64), request, id};
    }
    // The message keeps type and the chooser, so the backend sees both.
    return Input{type, std::move(message), std::move(id)};
}

} // namespace ombrel::sim::page
