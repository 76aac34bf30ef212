#pragma once
// The verbs of the scenario language, one table. Each verb is one entry: its name, the grammar of
// its arguments, the rows sim/README.md shows for it, whether `ombrel fuzz` may make lines of it,
// how a line of it is read into a step and how the step is played. Reading a line finds the entry
// by the line's first word and lets it read the rest; playing a step calls the entry it was read by.
//
// The entries live in family files under verbs/ (touches, the phone's buttons and state, settings,
// checks, what is on screen, notifications, records), each listed once in verbs/Families.def, in
// the order sim/README.md lists them. A new verb is one entry in its family's file and its rows in
// the README (the verb table test holds the two together).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::sim {

struct Coordinate;
struct Step;
class PlayContext;
struct VerbLine;

// Whether `ombrel fuzz` may make lines of a verb. Its children refuse a line of any other verb, so
// the alphabet cannot drift into lines whose effects the invariants were not written for (a dump
// into a file, a restart the campaign did not count on).
enum class Fuzzed { No, Yes };

// What a line of a verb leaves the finger doing, for those that follow the finger between lines
// without playing them (the fuzzer lifts a finger its sequence left down). Lines that put it down
// and lift it again (`tap`, `drag`, `scroll`) leave it as it was.
enum class FingerAfter { Same, Down, MovedIfDown, Up };

// One row of the scenario lines' table in sim/README.md: `| \`LINE\` | DOES |`, pipes in LINE
// escaped there. An empty LINE is the verb's usage.
struct HelpRow {
    std::string_view line;
    std::string_view does;
};

struct Verb {
    std::string_view name;
    // The argument grammar: "drag X1 Y1 X2 Y2 [STEPS]". A bad count of words is "expected: USAGE".
    std::string_view usage;
    std::vector<HelpRow> help;
    Fuzzed fuzzed = Fuzzed::No;
    FingerAfter finger = FingerAfter::Same;
    // Reads the words after the verb into the step; nothing when they are good, otherwise why not
    // (the line is then a bad line and nothing runs).
    std::optional<std::string> (*read)(const VerbLine&, Step&) = nullptr;
    // Plays a step read by `read`; nothing when done, otherwise why it failed.
    std::optional<std::string> (*play)(PlayContext&, const Step&) = nullptr;
};

// Every verb, family by family in the order of verbs/Families.def.
const std::vector<const Verb*>& allVerbs();
// The verb of that name; nothing for an unknown one.
const Verb* findVerb(std::string_view name);

// The README's rows of a verb, as sim/README.md writes them.
std::vector<std::string> helpLines(const Verb&);

// A family file's entries (verbs/Families.def declares one function per family).
#define OMBREL_VERB_FAMILY(function) std::span<const Verb> function();
#include "sim/scenario/verbs/Families.def"
#undef OMBREL_VERB_FAMILY

} // namespace ombrel::sim
