/*
 * ScenarioPlayer wraps a PlayContext and forwards its calls to it. runScenario drives one player
 * per SpringBoard. When a step kills SpringBoard, runScenario saves the next step index and the
 * player's state in RunProgress and answers nothing. The caller can then boot the next SpringBoard
 * and call again, and that player resumes from the saved state. Crashes at start are counted in
 * the same progress and fail the run past kMaxStartCrashes.
 */
#include "sim/scenario/ScenarioRunner.h"

#include "sim/scenario/PlayContext.h"

#include "host/Device.h"
#include "sim/scenario/Invariants.h"

namespace ombrel::sim {

ScenarioPlayer::ScenarioPlayer(host::Device& device, std::ostream& out, const RunLimits& limits, const nlohmann::json& resume)
    : m_run(std::make_unique<PlayContext>(device, out, limits, resume))
{
    m_run->flushTrace(); // what boot itself recorded
}

ScenarioPlayer::~ScenarioPlayer() = default;

std::optional<std::string> ScenarioPlayer::step(const Step& step) { return m_run->step(step); }
bool ScenarioPlayer::beforeLimit() { return m_run->beforeLimit(); }
const std::optional<Violation>& ScenarioPlayer::violation() const { return m_run->violation(); }

void ScenarioPlayer::finish()
{
    m_run->runToLimit();
    m_run->flushTrace();
}

bool ScenarioPlayer::springBoardKilled() const { return m_run->springBoardKilled(); }
nlohmann::json ScenarioPlayer::state() const { return m_run->state(); }

nlohmann::json RunProgress::toJson() const
{
    return { { "nextStep", nextStep }, { "player", player }, { "startCrashes", startCrashes } };
}

std::optional<RunProgress> RunProgress::fromJson(const nlohmann::json& j)
{
    // nextStep must be an unsigned number. player and startCrashes default to null and zero, so
    // {"nextStep":0} alone is a fresh run.
    if (!j.is_object() || !j.contains("nextStep") || !j["nextStep"].is_number_unsigned())
        return std::nullopt;
    return RunProgress { j["nextStep"].get<std::size_t>(), j.value("player", nlohmann::json()), j.value("startCrashes", std::size_t(0)) };
}

std::optional<int> runScenario(const Scenario& scenario, host::Device& device, const std::string& name,
    std::ostream& out, std::ostream& err, const RunLimits& limits, RunProgress& progress)
{
    if (device.state().springBoardKilled) {
        // It crashed while starting: launchd starts it again, the scenario still where it was.
        if (++progress.startCrashes > kMaxStartCrashes) {
            // Empty limits leave until unset, so finish writes the trace without running the clock
            // on.
            ScenarioPlayer(device, out, {}, progress.player).finish(); // the trace so far
            err << limits.command << ": " << name << ": SpringBoard crashed at each of " << kMaxStartCrashes
                << " starts in a row\n";
            return 1;
        }
        return std::nullopt; // the next SpringBoard's player writes this one's trace too
    }
    // A start that survived resets the count, so only crashes in a row add up.
    progress.startCrashes = 0;
    ScenarioPlayer run(device, out, limits, progress.player);
    // A violation held right after construction comes from a resumed checker's restart check.
    if (const auto& v = run.violation()) {
        err << limits.command << ": " << name << ": after SpringBoard restarted: " << violationText(*v) << '\n';
        return 1;
    }
    for (std::size_t i = progress.nextStep; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        if (!run.beforeLimit())
            break;
        if (auto failure = run.step(step)) {
            err << limits.command << ": " << name << ':' << step.line << ": " << step.text << ": " << *failure << '\n';
            return 1;
        }
        if (run.springBoardKilled()) {
            // With i = 2, the next call begins at index 3, and startCrashes takes its default of
            // zero.
            progress = { i + 1, run.state() };
            return std::nullopt;
        }
    }
    run.finish();
    return 0;
}

} // namespace ombrel::sim
