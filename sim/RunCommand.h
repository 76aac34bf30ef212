#pragma once
// `ombrel run`: boots the device of a root in a child process (launchd's SpringBoard), with the system library found beside
// the command (or another, or none), runs a scenario on it and prints the trace as JSON lines.

#include "host/Device.h"
#include "sim/scenario/Scenario.h"
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

namespace ombrel::sim {

struct RunOptions {
    std::string root;                   // empty means the default device root
    std::string scenario;               // a file, or "-" for standard input
    std::optional<std::uint64_t> seed;
    std::optional<std::string> library; // --library PATH
    bool stock = false;                 // --stock: no library at all
};

// Where the build and the install put the library: ../lib/libOmbrel.so from the command's folder.
std::string defaultLibraryPath();

// A request checked and ready to boot: the scenario read whole, the boot options filled in.
struct PreparedRun {
    Scenario scenario;
    std::string name;           // the scenario's file name, or <stdin>
    host::BootOptions boot;
};

// Checks the device root, reads and checks the scenario and finds the library, as `run` does;
// the exit status 2 (the reason on `err`, after `command`) when the request is refused.
std::variant<PreparedRun, int> prepareRun(const RunOptions&, std::istream& in, std::ostream& err, const std::string& command);

// Boots the device of a prepared run (the device root set first, as settings lines need it);
// nothing when it did not boot (the reason on `err`).
std::unique_ptr<host::Device> bootDevice(const PreparedRun&, std::ostream& err, const std::string& command);

class Renderer;

// Plays a prepared run with SpringBoard in a child process (sim/Launchd.h): when a step kills
// SpringBoard, a fresh one boots from where the old one stopped and the scenario goes on. `last`,
// when given, runs in the last SpringBoard after the scenario (the device and the renderer still
// there) and answers the final status from the scenario's. `until`: the clock limit of RunLimits.
int playSupervised(const PreparedRun&, std::ostream& out, std::ostream& err, const std::string& command,
    std::optional<double> until = std::nullopt,
    const std::function<int(host::Device&, Renderer&, int status)>& last = {});

// Answers the exit status: 0 the scenario ran and its expectations held; 1 a failed expectation,
// a step the device refused or a device that did not boot; 2 a bad request (a bad scenario line,
// an unreadable scenario, not a device root, no library).
int runRun(const RunOptions&, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
