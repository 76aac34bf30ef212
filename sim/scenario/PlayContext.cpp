/*
 * Holds what one scenario run shares across its steps: the screen size, the finger's last point,
 * the count of trace events written, the event cursor and an invariant checker made on first use.
 * A resume object carries these over from a state() taken before SpringBoard was killed. Restoring
 * a checker also runs its restart check at once. Each step plays its verb, records a crash if the
 * verb throws, checks invariants and writes the new trace events. advance and runToLimit move the
 * device clock but stop it at the until limit.
 */
#include "sim/scenario/PlayContext.h"

#include "sim/scenario/Scenario.h"
#include "sim/scenario/Verb.h"

namespace ombrel::sim {

PlayContext::PlayContext(host::Device& device, std::ostream& out, const RunLimits& limits, const nlohmann::json& resume)
    : m_device(device)
    , m_out(out)
    , m_limits(limits)
{
    // The size is read once here, so x and y resolve W and H coordinates against the screen as it
    // was at construction.
    host::DeviceState state = device.state();
    m_width = state.screenWidth;
    m_height = state.screenHeight;
    if (resume.is_object()) {
        m_x = resume.value("x", 0.0);
        m_y = resume.value("y", 0.0);
        m_written = resume.value("written", std::size_t(0));
        m_eventCursor = resume.value("eventCursor", std::size_t(0));
        if (auto checker = resume.find("invariants"); checker != resume.end() && checker->is_object()) {
            invariants().restore(*checker);
            m_violation = invariants().checkRestarted(device);
        }
    }
}

nlohmann::json PlayContext::state() const
{
    nlohmann::json j { { "x", m_x }, { "y", m_y }, { "written", m_written }, { "eventCursor", m_eventCursor } };
    if (m_invariants)
        j["invariants"] = m_invariants->state();
    return j;
}

std::optional<std::string> PlayContext::step(const Step& step)
{
    std::optional<std::string> failure;
    try {
        failure = step.verb->play(*this, step);
    } catch (...) {
        // Uncaught in SpringBoard: it dies, reporting the exception, and launchd starts it again.
        m_device.crashed();
    }
    // Only the first violation is kept: once one is held, later steps skip afterStep. A step's own
    // failure is reported in preference to an invariant's.
    if (!failure && m_invariants && !m_violation)
        m_violation = m_invariants->afterStep(m_device);
    if (!failure && m_violation)
        failure = violationText(*m_violation);
    flushTrace();
    return failure;
}

bool PlayContext::beforeLimit()
{
    // The stopped flag latches, so once the clock reaches until, every later call answers false.
    m_stopped = m_stopped || (m_limits.until && m_device.state().time >= *m_limits.until);
    return !m_stopped;
}

void PlayContext::runToLimit()
{
    if (m_limits.until && beforeLimit())
        m_device.wait(*m_limits.until - m_device.state().time);
}

void PlayContext::flushTrace()
{
    m_trace = m_device.trace();
    for (; m_written < m_trace.size(); ++m_written)
        m_out << host::toJsonLine(m_trace[m_written]) << '\n';
    m_out.flush();
}

double PlayContext::x(const Step& step, std::size_t pair) const { return step.points[pair * 2].resolve(m_width, m_height); }
double PlayContext::y(const Step& step, std::size_t pair) const { return step.points[pair * 2 + 1].resolve(m_width, m_height); }

bool PlayContext::advance(double seconds)
{
    if (!beforeLimit())
        return false;
    // Example: until 10, clock at 9.99, a tap's 1/60 s: 9.99 + 0.0167 ≥ 10, so the clock waits
    // only 0.01 and the step stops there.
    if (m_limits.until && m_device.state().time + seconds >= *m_limits.until) {
        m_device.wait(*m_limits.until - m_device.state().time);
        m_stopped = true;
        return false;
    }
    m_device.wait(seconds);
    return true;
}

std::optional<std::string> PlayContext::tapAt(double px, double py)
{
    down(px, py);
    if (advance(kTouchInterval))
        up(px, py);
    return std::nullopt;
}

InvariantChecker& PlayContext::invariants()
{
    if (!m_invariants)
        m_invariants = std::make_unique<InvariantChecker>();
    return *m_invariants;
}

} // namespace ombrel::sim
