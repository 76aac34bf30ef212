#pragma once
// The command as the phone's launchd: SpringBoard lives in a child process of its own, and when it
// is killed ("killall SpringBoard"), a fresh child takes over, so the new SpringBoard starts from a
// clean runtime with the library loaded anew, never from the old process-wide state.
//
//   launchd (this process, never boots a device)
//     └─ life 1: boots, plays ... SpringBoard killed → hands over its continuation, ends
//     └─ life 2: boots from the continuation, plays on ... ends with the run's status
//
// A life's continuation is plain text (JSON) sent up a pipe: the device's clock, trace and
// hardware, and what the player needs to go on where it stopped.

#include <functional>
#include <optional>
#include <string>

namespace ombrel::sim {

// The exit status of a life that handed its continuation over (anything else ends the run).
inline constexpr int kHandedOverStatus = 75;

struct LifeEnd {
    int status = 0;                          // the run's exit status, when it is over
    std::optional<std::string> continuation; // SpringBoard was killed: go on from here
};

// A life gets the continuation of the one before (nothing for the first).
using Life = std::function<LifeEnd(const std::optional<std::string>& continuation)>;

// Runs lives in child processes until one ends the run; answers its status. A life that dies of
// a signal ends the run the same way (the signal raised here), so a crash is never hidden; a life
// that exits without handing over answers its exit status. Output written by a life is flushed
// before it ends.
int superviseSpringBoard(const Life&);

} // namespace ombrel::sim
