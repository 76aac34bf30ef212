#pragma once
// A scenario line being read by its verb's entry (Verb.h), and the pieces of grammar verbs share:
// a count of words checked against the usage, coordinates, on or off, a word that may be quoted.

#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

struct Coordinate;
struct Step;
struct Verb;

// A line being read into a step: the line as read, without outer blanks, its blank-separated words
// (the verb first) and the entry of its verb.
struct VerbLine {
    const std::string& raw;  // as in the file (only `type` reads it: its blanks at either end count)
    const std::string& text; // without the blanks at either end
    const std::vector<std::string>& words;
    const Verb& verb;

    // "expected: USAGE".
    std::string expected() const;
    // Nothing when as many words follow the verb as its usage takes (each word of the usage one,
    // a [WORD] one or none); otherwise "expected: USAGE".
    std::optional<std::string> arity() const;
    // The `n` words from `from` read as coordinates into `out`; otherwise why not.
    std::optional<std::string> coordinates(std::size_t from, std::size_t n, std::vector<Coordinate>& out) const;
    // The line after the verb, without the blanks at either end ("" when there is nothing).
    std::string rest() const;
    // All that follows the verb and the one blank after it, as in the file (less the carriage
    // return of a CRLF file): blanks at either end included.
    std::string afterVerbAsWritten() const;
};

// Readers shared by verbs (Verb::read): no words but the verb; the
// one word its usage takes (or may take) into `word`.
std::optional<std::string> readNoArguments(const VerbLine&, Step&);
std::optional<std::string> readOneWord(const VerbLine&, Step&);
// The rest of the line into `word`, blanks inside kept (button titles hold them: "Call 555 0100").
std::optional<std::string> readRestOfLine(const VerbLine&, Step&);

// The text without blanks (spaces, tabs, carriage returns, line feeds) at either end.
std::string trimmed(const std::string&);

// "on" or "off" into `word`; otherwise why not.
std::optional<std::string> readOnOff(const std::string& found, std::string& word);

// One word of a line from `at` (a blank-free word, or "quoted" with \" and \\): the word, and the
// position after it; nothing, with `error` set, for a quote that is not closed or is badly escaped.
// `whose` and `what` name the word in the messages ("the title's", "TITLE").
std::optional<std::size_t> readWord(const std::string& line, std::size_t at, std::string& word, std::string& error,
    const std::string& whose, const std::string& what);

} // namespace ombrel::sim
