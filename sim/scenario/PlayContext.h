#pragma once
// What a verb's play step may use of the run it is part of: the device, the finger, the clock up
// to the run's limit, the invariant checker, the trace written so far and the event cursor.
// `ScenarioPlayer` owns one; each step is played by its verb's entry (Verb.h) on it.

#include "host/Device.h"
#include "sim/scenario/Invariants.h"
#include "sim/scenario/ScenarioRunner.h"

#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ombrel::sim {

class PlayContext {
public:
    // `resume`: the state() of the run whose SpringBoard was killed (see ScenarioPlayer).
    PlayContext(host::Device&, std::ostream& out, const RunLimits&, const nlohmann::json& resume);
    nlohmann::json state() const;

    // Nothing when done; otherwise why the step failed (refused, an expectation, an invariant).
    std::optional<std::string> step(const Step&);
    const std::optional<Violation>& violation() const { return m_violation; }
    bool springBoardKilled() const { return m_device.state().springBoardKilled; }
    // False once the clock reached the limit: nothing more is to run.
    bool beforeLimit();
    // After the last step the clock runs on to the limit, if it has not reached it yet.
    void runToLimit();
    // Writes the trace events not written yet.
    void flushTrace();

    // For the verbs' play steps.
    host::Device& device() { return m_device; }
    const RunLimits& limits() const { return m_limits; }
    std::ostream& out() { return m_out; }
    // The step's `pair`-th point on this screen.
    double x(const Step&, std::size_t pair) const;
    double y(const Step&, std::size_t pair) const;
    // Advances the clock, but never past the limit; false when it got there (the step stops).
    bool advance(double seconds);
    // The finger, at a point it then stays at (`cancel` and `scroll` start where it last was).
    void down(double x, double y) { m_device.touchDown(m_x = x, m_y = y); }
    void move(double x, double y) { m_device.touchMove(m_x = x, m_y = y); }
    void up(double x, double y) { m_device.touchUp(m_x = x, m_y = y); }
    void cancel() { m_device.touchCancel(m_x, m_y); }
    // Down, 1/60 s, up: always done (nothing to report).
    std::optional<std::string> tapAt(double x, double y);
    double fingerX() const { return m_x; }
    double fingerY() const { return m_y; }
    void placeFinger(double x, double y) { m_x = x, m_y = y; }
    // Made by the first line that needs it: checks run after every step from then on.
    InvariantChecker& invariants();
    // A check's verdict, reported once the step is done.
    void setViolation(std::optional<Violation> v) { m_violation = std::move(v); }
    // The trace as written so far, and the first event the next `expect event` looks at.
    const std::vector<host::TraceEvent>& trace() const { return m_trace; }
    std::size_t& eventCursor() { return m_eventCursor; }

private:
    host::Device& m_device;
    std::ostream& m_out;
    std::unique_ptr<InvariantChecker> m_invariants;
    std::optional<Violation> m_violation;
    const RunLimits m_limits; // a copy: a player may outlive the limits it was given
    bool m_stopped = false;
    double m_width = 0, m_height = 0;
    double m_x = 0, m_y = 0; // where the finger last was, for `cancel`
    std::vector<host::TraceEvent> m_trace;
    std::size_t m_written = 0;
    std::size_t m_eventCursor = 0;
};

} // namespace ombrel::sim
