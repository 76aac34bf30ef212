#pragma once
// One invariant of the lock screen, as a row of the table (InvariantTable.cpp): its number and
// name (scenario files, violation files and tests name them), the sentence that says what must
// hold (`ombrel fuzz --list-invariants`), the moment it is checked, and its check. Each row lives
// in the file of its family; adding an invariant is adding its row there and its name to the
// table.

#include "sim/scenario/invariants/InvariantState.h"

#include <optional>
#include <string>
#include <vector>

namespace ombrel::sim {

// When an invariant is checked. Those of one moment are checked in table order; the first that
// fails is the violation.
enum class InvariantMoment {
    Event,      // each new trace event, judged against the story before it is told
    Step,       // after every step, once the trace is read
    Settled,    // `check settled`
    Unlockable, // `check unlockable`
    Relocked,   // `check relocked`
    Restarted,  // as a SpringBoard started again after a kill comes up
    Child,      // by the fuzzer, from how a child process ended (no check here)
};

// What a check looks at. `event` is the event being judged, for the Event moment only.
struct InvariantInput {
    host::Device& device;
    InvariantState& state;
    const host::TraceEvent* event = nullptr;
};

// Nothing when the invariant holds; otherwise what is wrong.
using InvariantCheck = std::optional<std::string> (*)(InvariantInput&);

struct Invariant {
    int number = 0;
    const char* name = "";
    InvariantMoment moment = InvariantMoment::Step;
    const char* sentence = "";
    InvariantCheck check = nullptr; // none for the Child moment
};

// Every invariant, in the order they are checked within a moment.
const std::vector<Invariant>& invariantTable();
// The row of that number, or none.
const Invariant* findInvariant(int number);
// "after every step", "at check settled", ...: when a moment comes, for the listing.
const char* momentText(InvariantMoment);

} // namespace ombrel::sim
