#pragma once
// A family of the fuzzer's lines: what it chooses when a sequence starts, how often it answers what
// the device shows, and its share of the mix drawn when no family answered. The alphabet is the
// table of families (FuzzFamilies.cpp); each family is one file here.
//
// How a line is made (EventGenerator::next), all from the sequence's one stream:
//   1. a line planned ahead, if any (a gesture's next move, a visit's next page ...);
//   2. else each family in table order with an answer: `odds` says whether it is asked now (nothing:
//      not now, and nothing is drawn) and how likely it answers (one draw); its `answer` may still
//      pass (nothing), and the next family is asked;
//   3. else one draw picks a line kind of the mix by weight, in table order.
// A family without `odds` is always asked and draws what it needs itself.

#include "sim/fuzz/families/FuzzContext.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::sim {

struct MixShare {
    const char* what = "";  // the kind of line, for the listing
    int weight = 0;         // in hundredths of the lines drawn from the mix (FuzzMix.h)
    std::string (*line)(FuzzContext&, const host::Device&) = nullptr;
};

struct FuzzFamily {
    const char* name = ""; // one word: the campaign's summary counts its lines by it
    const char* lines = ""; // what it makes, for the listing
    // At the start of a sequence that may change settings: its choices, queued as lines.
    void (*open)(FuzzContext&) = nullptr;
    std::optional<double> (*odds)(FuzzContext&, const host::Device&) = nullptr;
    std::optional<std::string> (*answer)(FuzzContext&, const host::Device&) = nullptr;
    std::vector<MixShare> mix = {};
    // Its mix lines change settings: under `--settings` they play waits instead. (Nothing opens
    // under `--settings`: every opening chooses settings.)
    bool changesSettings = false;
};

// The alphabet, in the order families are asked and the mix is laid out.
const std::vector<FuzzFamily>& fuzzFamilies();
// The families that choose at the start of a sequence, in the order they choose (the order their
// draws have always had in the stream, so a seed keeps making the sequences it made).
const std::vector<std::size_t>& fuzzOpenings();
// The index of the family of that name, or the table's size.
std::size_t fuzzFamilyIndex(std::string_view name);

// The mix's line kind that a draw r in [0, 1) picks (FuzzMix.h).
struct MixPick {
    std::size_t family = 0;
    const MixShare* share = nullptr;
};
MixPick pickFromMix(const std::vector<FuzzFamily>&, double r);

// Prints the families: name, what they make, their mix shares (`ombrel fuzz --list-families`).
void listFuzzFamilies(std::ostream&);

// Lines and words more than one family makes.
// A wait, which also stands in for a settings change under `--settings` (WaitFamily.cpp).
std::string waitLine(FuzzContext&, const host::Device&);
// A side panel to choose: the delivered plug-ins, none, or one not installed (PanelFamily.cpp).
std::string panelChoice(FuzzContext&);
// `set kWidgets` with a list the gesture codes index into, now and then every code (SettingsFamily.cpp).
std::string widgetsLine(FuzzContext&, bool everyCode = false);
// Words for settings and notes that mean something somewhere, or nothing.
inline constexpr const char* kFuzzWords[] = { "_default", "_zoom", "_fade", "__NONE__", "0", "1", "red", "#ff0000", "x", "Helvetica" };

} // namespace ombrel::sim
