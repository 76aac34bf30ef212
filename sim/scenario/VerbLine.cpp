/*
 * Helps a verb's entry read its line. The word count is checked against the verb's usage,
 * coordinates are read, and the text after the verb is given trimmed or as written. The three
 * read* functions fit Verb::read. trimmed, readOnOff and readWord are grammar pieces that verbs
 * share. Failures come back as message text and success as nothing.
 */
#include "sim/scenario/VerbLine.h"

#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"

#include <sstream>

namespace ombrel::sim {

std::string VerbLine::expected() const { return "expected: " + std::string(verb.usage); }

// For "drag X1 Y1 X2 Y2 [STEPS]", least is 4 and most is 5. "drag 1 2 3" then gives 3 words and
// fails. This expects `words` to hold at least the verb.
std::optional<std::string> VerbLine::arity() const
{
    // The usage's words after the verb: each one a word of the line, a [WORD] one or none.
    std::istringstream usage { std::string(verb.usage) };
    std::string word;
    usage >> word;
    std::size_t least = 0, most = 0;
    while (usage >> word) {
        ++most;
        if (!word.starts_with('['))
            ++least;
    }
    const std::size_t given = words.size() - 1;
    if (given < least || given > most)
        return expected();
    return std::nullopt;
}

// Stops at the first bad word, and coordinates read before it stay in `out`. The caller must keep
// from + n within `words`.
std::optional<std::string> VerbLine::coordinates(std::size_t from, std::size_t n, std::vector<Coordinate>& out) const
{
    for (std::size_t i = from; i < from + n; ++i) {
        auto c = parseCoordinate(words[i]);
        if (!c)
            return "\"" + words[i] + "\" is not a coordinate (a number, or W/H[/2][+-N])";
        out.push_back(*c);
    }
    return std::nullopt;
}

// `text` starts with the verb because its leading blanks are gone, so cutting the verb's length
// leaves the arguments.
std::string VerbLine::rest() const { return trimmed(text.substr(words[0].size())); }

std::string VerbLine::afterVerbAsWritten() const
{
    std::string line = raw;
    if (line.ends_with('\r'))
        line.pop_back();
    // The end is the first blank after the first non-blank, and one character past it is dropped.
    // "type  ab " thus gives " ab ", and a line holding only the verb gives "".
    std::size_t end = line.find_first_of(" \t", line.find_first_not_of(" \t"));
    return end == std::string::npos ? std::string() : line.substr(end + 1);
}

std::optional<std::string> readNoArguments(const VerbLine& line, Step&) { return line.arity(); }

std::optional<std::string> readOneWord(const VerbLine& line, Step& step)
{
    if (auto bad = line.arity())
        return bad;
    // arity has capped the words at two. A missing optional word leaves step.word untouched.
    if (line.words.size() > 1)
        step.word = line.words[1];
    return std::nullopt;
}

std::optional<std::string> readRestOfLine(const VerbLine& line, Step& step)
{
    // Only a missing argument is refused; any number of words after the verb are taken as one.
    if (line.words.size() < 2)
        return line.expected();
    step.word = line.rest();
    return std::nullopt;
}

// Text that is all blanks gives "".
std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::string> readOnOff(const std::string& found, std::string& word)
{
    if (found != "on" && found != "off")
        return "\"" + found + "\" is neither on nor off";
    word = found;
    return std::nullopt;
}

// An unquoted word runs to the next space or tab, or to the end. The quoted line `"a \"b\"" x`
// gives the word a "b" and the position after the closing quote.
std::optional<std::size_t> readWord(const std::string& line, std::size_t at, std::string& word, std::string& error,
    const std::string& whose, const std::string& what)
{
    word.clear();
    if (line[at] != '"') {
        std::size_t end = line.find_first_of(" \t", at);
        word = line.substr(at, end - at);
        return end == std::string::npos ? line.size() : end;
    }
    std::size_t end = at + 1;
    for (;; ++end) {
        if (end >= line.size()) {
            error = whose + " quote is not closed";
            return std::nullopt;
        }
        if (line[end] == '"')
            break;
        if (line[end] == '\\') {
            if (end + 1 >= line.size() || (line[end + 1] != '"' && line[end + 1] != '\\')) {
                error = "a backslash in a quoted " + what + " must start \\\" (a quote) or \\\\ (a backslash)";
                return std::nullopt;
            }
            ++end;
        }
        word += line[end];
    }
    ++end;
    // A closing quote must be followed by a blank or the end, so `"a"b` is refused.
    if (end < line.size() && line[end] != ' ' && line[end] != '\t') {
        error = "a blank must follow " + whose + " closing quote";
        return std::nullopt;
    }
    return end;
}

} // namespace ombrel::sim
