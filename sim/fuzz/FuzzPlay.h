#pragma once
// Inside a fuzzing child: the fresh device, the lines played one at a time, the report written.

#include "sim/fuzz/FuzzChild.h"
#include <optional>
#include <string>

namespace ombrel::sim {

// Report lines, one per line on `reportFd`:
//   L <line>                    a line about to be played (so a crash still leaves the sequence)
//   B                           the sequence proper is over; the ending follows
//   V <index> <invariant> <why> an invariant broken after line <index>
//   R <index> <why>             a replayed line the device refused
//   E <why>                     no device (init or boot failed, an exception)
//   D                           done
//   H <continuation>            a line killed SpringBoard: what the next child goes on from (JSON,
//                               one line, the last one written)
// Ends the process: exit status 0 (the sanitizer's leak check runs at exit), or kHandedOverStatus
// after an H line (no destructors run, as for a killed process). `continuation`: nothing for the
// first life of a sequence (the device root is made then), else the H line of the life before.
[[noreturn]] void playSequenceAndExit(const SequenceRequest&, const std::optional<std::string>& continuation, int reportFd);

} // namespace ombrel::sim
