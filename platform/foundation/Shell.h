#pragma once
// The device's `system`: runs a shell command line on the simulated phone, never on this machine.
// Its shell knows one program, `killall NAME [NAME ...]`, which ends the simulated processes of
// those names through the process table the device registers (launchd then starts them again);
// every other command is not found. Words are separated by blanks; quoting is not understood.
//
// Answers as the C library's `system` does with a shell present: 0 when the command succeeded;
// 1 for killall when no process of a given name was running (or a name is missing); 127 for a
// command the shell does not know; nonzero (1) for a null command line, meaning a shell exists.

#include <functional>
#include <string>

namespace foundation {

// True when a process of that name was running and has been ended. Nothing registered: no
// process runs.
using ProcessKiller = std::function<bool(const std::string& processName)>;
void setProcessKiller(ProcessKiller);

int system(const char* commandLine);

} // namespace foundation
