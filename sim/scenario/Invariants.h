#pragma once
// The lock screen's invariants, checked after every step of a fuzzed sequence (and of any scenario
// with an `invariants` line). Each is a row of the table in invariants/ (its number, name, sentence,
// moment and check; `ombrel fuzz --list-invariants` prints them); the checker reads the trace and
// runs the rows of each moment.
//
// OMBREL_FUZZ_INJECT (a testing aid, for the fuzzer's own tests): "N:EVENT" makes invariant N fail
// after any step that recorded trace event EVENT; "crash:EVENT" aborts the process there.

#include "host/Device.h"
#include "sim/scenario/invariants/Invariant.h"
#include "sim/scenario/invariants/LockScreenLook.h"

#include <optional>
#include <ostream>
#include <string>

namespace ombrel::sim {

inline constexpr int kInvariantCount = 17;

struct Violation {
    int invariant = 0; // 1 to kInvariantCount
    std::string what;
};

// "invariant 4 (settled): what".
std::string violationText(const Violation&);
const char* invariantName(int);

// Prints every invariant by number: "N name: sentence" (`ombrel fuzz --list-invariants`).
void listInvariants(std::ostream&);

class InvariantChecker {
public:
    // Reads the device's passcode from the root's Device.plist (the device root must be set).
    InvariantChecker();

    // After a step: the events it recorded and the settings file.
    std::optional<Violation> afterStep(host::Device&);

    // Invariant 4, with the finger up: touches the thumb (down, then cancelled, then a second's
    // wait) when the lock view should take touches.
    std::optional<Violation> checkSettled(host::Device&);
    // Invariants 6 and 9, after lock, unlock, lock.
    std::optional<Violation> checkRelocked(host::Device&);
    // Invariant 8: brings up the plain lock screen (camera closed, keypad dismissed, locked, screen
    // awake), unlocks as a person would and answers whether the phone unlocked.
    std::optional<Violation> checkUnlockable(host::Device&);

    // Invariant 11, as a new SpringBoard has come up after a restart.
    std::optional<Violation> checkRestarted(host::Device&);

    // What a checker of the next SpringBoard goes on from, and taking it up (the passcode is read
    // from the root again).
    nlohmann::json state() const;
    void restore(const nlohmann::json&);

    // The step wrote these bytes over the settings file on purpose / a value of a kind of its own.
    void settingsGarbled(std::string bytes);
    void settingWrittenRaw(const std::string& key);

private:
    // The rows of that moment, in table order; the first that fails.
    std::optional<Violation> check(InvariantMoment, host::Device&, const host::TraceEvent* = nullptr);
    std::optional<Violation> scanTrace(host::Device&);
    std::optional<Violation> injected(const host::TraceEvent&) const;

    InvariantState m_state;
    std::size_t m_seen = 0; // trace events read
    std::string m_inject;
};

} // namespace ombrel::sim
