#pragma once
// A scenario: what a person does to the phone, one step a line, and what they expect to see. The
// whole file is read and checked before the device boots, so a bad line runs nothing.
//
// A line is a verb and its arguments; the verbs are a table (Verb.h, their entries in verbs/), and
// sim/README.md lists them with what each does.
//
// A coordinate is a number of points, or one relative to the screen: W or H (its width or
// height), W/2 or H/2, each optionally followed by +N or -N ("H-77.5", "W/2"), so one file serves
// the 320x480 and the 320x568 phones. `#` starts a comment; blank lines are ignored.

#include "platform/foundation/Value.h"
#include "sim/scenario/Expectation.h"
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

struct Coordinate {
    enum class Base { Zero, Width, Height };
    Base base = Base::Zero;
    double factor = 1; // of the base: 1 or 0.5
    double offset = 0;
    double resolve(double width, double height) const;
};

struct Verb;

// One line, read by its verb's entry into the fields that verb uses (its family file says which).
struct Step {
    int line = 0;
    std::string text;               // the line as written, without comment and outer blanks
    const Verb* verb = nullptr;     // the entry that read it and plays it
    std::vector<Coordinate> points; // x, y pairs
    int moves = 10;                 // a count of moves (drag)
    double number = 0;              // seconds (wait), points (scroll)
    std::string word;               // the one word or the rest of the line the verb takes
    std::string title, message;     // a notification's
    std::vector<std::string> words; // several words (prefs: the page titles, the row and the value or text)
    foundation::Value value;        // a setting's value
    Expectation expectation;        // expect
};

struct Scenario {
    std::vector<Step> steps;
};

struct ScenarioError {
    int line = 0;
    std::string message;
};

struct ParsedScenario {
    Scenario scenario;
    std::optional<ScenarioError> error; // the first bad line; the scenario is then not to be run
};

ParsedScenario parseScenario(std::istream&);

// A coordinate as written in a scenario; nothing for anything else.
std::optional<Coordinate> parseCoordinate(const std::string&);

// A number read whole and finite ("12", "-0.5", "1e2"); nothing for anything else.
std::optional<double> parseNumber(const std::string&);

} // namespace ombrel::sim
