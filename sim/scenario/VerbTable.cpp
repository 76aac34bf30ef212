/*
 * Gathers every scenario verb from the family functions listed in Families.def, which the macro
 * expands into function pointers. allVerbs builds the list of entry pointers once. findVerb
 * searches that list by name, and helpLines formats a verb's README rows.
 */
#include "sim/scenario/Verb.h"

namespace ombrel::sim {

namespace {

using Family = std::span<const Verb> (*)();

constexpr Family kFamilies[] = {
#define OMBREL_VERB_FAMILY(function) &function,
#include "sim/scenario/verbs/Families.def"
#undef OMBREL_VERB_FAMILY
};

} // namespace

const std::vector<const Verb*>& allVerbs()
{
    // A function-local static is built once, on the first call, in family order.
    static const std::vector<const Verb*> verbs = [] {
        std::vector<const Verb*> out;
        for (Family family : kFamilies)
            for (const Verb& verb : family())
                out.push_back(&verb);
        return out;
    }();
    return verbs;
}

const Verb* findVerb(std::string_view name)
{
    // Thirty-odd entries, read once a line: a walk is as quick as a map would be.
    for (const Verb* verb : allVerbs())
        if (verb->name == name)
            return verb;
    return nullptr;
}

std::vector<std::string> helpLines(const Verb& verb)
{
    std::vector<std::string> out;
    for (const HelpRow& row : verb.help) {
        std::string line;
        // An empty row line falls back to the usage. Pipes are escaped so the table cell holds:
        // "a|b" becomes "a\|b".
        for (char c : row.line.empty() ? verb.usage : row.line)
            line += c == '|' ? std::string("\\|") : std::string(1, c);
        out.push_back("| `" + line + "` | " + std::string(row.does) + " |");
    }
    return out;
}

} // namespace ombrel::sim
