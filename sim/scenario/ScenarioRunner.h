#pragma once
// Runs a checked scenario on a booted device: each step in turn, the trace events it caused
// written out as JSON lines as they happen, dumps where the scenario asks, and the expectations
// checked. Stops at the first failed expectation or step the device refuses.

#include "sim/scenario/Scenario.h"
#include <nlohmann/json.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace host {
class Device;
}

namespace ombrel::sim {

class PlayContext;
class Renderer;
struct Violation;

// One finger's pace: the time between the events of `tap` and `drag`, so animations progress
// between them as they would under a finger.
inline constexpr double kTouchInterval = 1.0 / 60;

struct RunLimits {
    // Draws `snapshot` lines; without one they fail.
    Renderer* renderer = nullptr;
    // Virtual seconds since boot at which the run stops: steps that would begin later are not run,
    // and the clock of a step that spans it (a wait, the pauses of a tap or drag) stops there, the
    // rest of that step undone.
    std::optional<double> until;
    // Names the command in failures.
    std::string command = "ombrel run";
};

// Plays steps one at a time on a booted device (the fuzzer makes each step from what the device
// shows after the last one).
class ScenarioPlayer {
public:
    // `resume`: the state() of the player whose SpringBoard was killed; the device is the one
    // booted from that SpringBoard's continuation (its trace goes on from the old one). Resuming
    // with invariants checks at once that the new SpringBoard came up as it should.
    ScenarioPlayer(host::Device&, std::ostream& out, const RunLimits& = {}, const nlohmann::json& resume = nullptr);
    ~ScenarioPlayer();
    // Nothing when done; otherwise why the step failed (refused, an expectation, an invariant).
    std::optional<std::string> step(const Step&);
    // The invariant a step broke (after an `invariants` line), if any.
    const std::optional<Violation>& violation() const;
    // False once the clock reached the limit: nothing more is to run.
    bool beforeLimit();
    // After the last step: the clock runs on to the limit, the rest of the trace is written.
    void finish();
    // A step killed SpringBoard: nothing more can be played on this device.
    bool springBoardKilled() const;
    // What a player on the next SpringBoard goes on from.
    nlohmann::json state() const;

private:
    std::unique_ptr<PlayContext> m_run;
};

inline constexpr std::size_t kMaxStartCrashes = 10;

// Where a run stands: the next step to play and, after a step killed SpringBoard, the player's
// state for the next SpringBoard's player.
struct RunProgress {
    std::size_t nextStep = 0;
    nlohmann::json player; // null: a fresh player
    // SpringBoards in a row that crashed while starting: past kMaxStartCrashes the run fails
    // rather than restart for ever.
    std::size_t startCrashes = 0;
    nlohmann::json toJson() const;
    static std::optional<RunProgress> fromJson(const nlohmann::json&);
};

// Plays the steps from `progress.nextStep`. Answers the exit status: 0 every step done and every
// expectation met, 1 otherwise (the reason, with `name` and the line number, on `err`); or nothing
// when a step killed SpringBoard, `progress` then saying where the next SpringBoard goes on.
std::optional<int> runScenario(const Scenario&, host::Device&, const std::string& name, std::ostream& out,
    std::ostream& err, const RunLimits&, RunProgress& progress);

} // namespace ombrel::sim
