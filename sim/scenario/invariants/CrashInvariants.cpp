// The invariants of a SpringBoard that does not die: no exception escapes into it (read from the
// trace), and what only the fuzzer sees from outside the child process (a crash, a sanitizer
// report, a hang, a leak; sim/fuzz/FuzzChild.cpp).
#include "sim/scenario/invariants/Invariant.h"

namespace ombrel::sim {

extern const Invariant kCrashInvariant {
    3, "crash", InvariantMoment::Event,
    "no crash, sanitizer report, escaping exception or hang (seen by the fuzzer), and no `springBoardCrashed` "
    "(an exception escaped into SpringBoard)",
    [](InvariantInput& in) -> std::optional<std::string> {
        const host::TraceEvent& e = *in.event;
        if (e.name != "springBoardCrashed")
            return std::nullopt;
        return "SpringBoard crashed on an uncaught exception: " + e.fields.value("name", std::string("?")) + ": "
            + e.fields.value("reason", std::string());
    },
};

extern const Invariant kLeaksInvariant {
    7, "leaks", InvariantMoment::Child,
    "the sanitizer's leak check is clean (seen by the fuzzer)",
    nullptr,
};

} // namespace ombrel::sim
