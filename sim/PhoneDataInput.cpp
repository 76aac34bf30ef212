/*
 * Checks typed names, phone numbers and e-mail addresses before any database is touched. Numbers
 * and addresses first pass the name's checks, then add their own. Each check answers a sentence
 * saying why the text is refused, or nothing.
 */
#include "sim/PhoneDataInput.h"

#include "platform/foundation/Utf8.h"

#include <algorithm>

namespace ombrel::sim {

namespace {

// The cast keeps UTF-8 continuation and lead bytes (0x80 and up) from counting as controls; tab
// and newline do count.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::optional<std::string> textProblem(std::string_view what, std::string_view text)
{
    // all_of is true on an empty range, so both "" and "  " are reported as empty, before any
    // other check.
    if (std::all_of(text.begin(), text.end(), isSpace))
        return std::string(what) + " is empty";
    if (!foundation::isValidUTF8(text))
        return std::string(what) + " is not valid UTF-8";
    if (std::any_of(text.begin(), text.end(), isControl))
        return std::string(what) + " holds a control character";
    return std::nullopt;
}

} // namespace

std::optional<std::string> nameProblem(std::string_view name) { return textProblem("the name", name); }

std::optional<std::string> numberProblem(std::string_view number)
{
    if (auto problem = textProblem("a number", number))
        return problem;
    if (std::none_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "the number \"" + std::string(number) + "\" has no digit to dial";
    return std::nullopt;
}

std::optional<std::string> emailProblem(std::string_view email)
{
    if (auto problem = textProblem("an e-mail address", email))
        return problem;
    std::size_t at = email.find('@');
    // Only the first "@" is located. "a@b" passes, while "@b", "a@", "ab" and "a b@c" are refused.
    if (std::any_of(email.begin(), email.end(), isSpace) || at == std::string_view::npos || at == 0 || at + 1 == email.size())
        return "\"" + std::string(email) + "\" is not an e-mail address (NAME@DOMAIN)";
    return std::nullopt;
}

} // namespace ombrel::sim
