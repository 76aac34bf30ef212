/*
 * Reads a scenario stream line by line into steps. Each line's first word picks the verb entry
 * that reads the rest of the line. Parsing stops at the first line that fails. Coordinates are
 * parsed into a base (zero, width or height), a factor and an offset, and are resolved later
 * against the screen size.
 */
#include "sim/scenario/Scenario.h"

#include "platform/foundation/Value.h"
#include "sim/scenario/Verb.h"
#include "sim/scenario/VerbLine.h"

#include <cctype>
#include <sstream>

namespace ombrel::sim {

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

} // namespace

double Coordinate::resolve(double width, double height) const
{
    // Example: "W/2-10" on a 320-wide screen gives 320 × 0.5 − 10 = 150. A plain number has base
    // Zero, so it resolves to its offset alone.
    double of = base == Base::Width ? width : base == Base::Height ? height : 0;
    return of * factor + offset;
}

std::optional<Coordinate> parseCoordinate(const std::string& text)
{
    Coordinate c;
    std::string rest = text;
    if (!rest.empty() && (rest[0] == 'W' || rest[0] == 'H')) {
        c.base = rest[0] == 'W' ? Coordinate::Base::Width : Coordinate::Base::Height;
        rest.erase(0, 1);
        if (rest.starts_with("/2")) {
            c.factor = 0.5;
            rest.erase(0, 2);
        }
        if (rest.empty())
            return c;
        if (rest[0] != '+' && rest[0] != '-')
            return std::nullopt;
        bool minus = rest[0] == '-';
        auto offset = parseNumber(rest.substr(1));
        // The sign is taken here, so the character after it must be a digit: "H+-5" and "W-.5" are
        // refused.
        if (!offset || rest.size() < 2 || !std::isdigit(static_cast<unsigned char>(rest[1])))
            return std::nullopt;
        c.offset = minus ? -*offset : *offset;
        return c;
    }
    auto number = parseNumber(rest);
    if (!number)
        return std::nullopt;
    c.offset = *number;
    return c;
}

std::optional<double> parseNumber(const std::string& text)
{
    return foundation::parseDecimal(text);
}

ParsedScenario parseScenario(std::istream& in)
{
    ParsedScenario parsed;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // Blank and comment lines still advance the count, so an error names the line's place in
        // the file.
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> w = words(line);
        Step step;
        step.line = number;
        step.text = line;
        step.verb = findVerb(w[0]);
        // A verb's read fills the step's fields and answers either an error text or nothing. An
        // unknown first word fails the same way.
        std::optional<std::string> bad = step.verb ? step.verb->read(VerbLine { raw, line, w, *step.verb }, step)
                                                   : "unknown verb \"" + w[0] + "\"";
        if (bad) {
            parsed.error = ScenarioError { number, *bad + " (in \"" + line + "\")" };
            return parsed;
        }
        parsed.scenario.steps.push_back(std::move(step));
    }
    return parsed;
}

} // namespace ombrel::sim
