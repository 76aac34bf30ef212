#include "sim/scenario/ScenarioRunner.h"
#include "sim/scenario/SettingsAppStep.h"

#include "host/Device.h"
#include "sim/scenario/Dump.h"
#include "sim/scenario/Invariants.h"
#include "sim/scenario/OnScreen.h"
#include "sim/scenario/RawSettings.h"
#include "sim/scenario/SettingEdit.h"
#include "sim/scenario/Snapshot.h"

#include "platform/foundation/Shell.h"
#include "platform/uikit/ScrollView.h"

#include <cmath>
#include <fstream>
#include <ostream>

namespace ombrel::sim {

class ScenarioPlayer::Run {
public:
    Run(host::Device& device, std::ostream& out, const RunLimits& limits, const nlohmann::json& resume)
        : m_device(device)
        , m_out(out)
        , m_limits(limits)
    {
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

    nlohmann::json state() const
    {
        nlohmann::json j { { "x", m_x }, { "y", m_y }, { "written", m_written }, { "eventCursor", m_eventCursor } };
        if (m_invariants)
            j["invariants"] = m_invariants->state();
        return j;
    }

    // Nothing when done; otherwise why the step failed.
    std::optional<std::string> step(const Step& step)
    {
        std::optional<std::string> failure;
        try {
            failure = perform(step);
        } catch (...) {
            // Uncaught in SpringBoard: it dies, reporting the exception, and launchd starts it again.
            m_device.crashed();
        }
        if (!failure && m_invariants && !m_violation)
            m_violation = m_invariants->afterStep(m_device);
        if (!failure && m_violation)
            failure = violationText(*m_violation);
        flushTrace();
        return failure;
    }

    const std::optional<Violation>& violation() const { return m_violation; }
    bool springBoardKilled() const { return m_device.state().springBoardKilled; }

    // The clock reached the limit: nothing more is to run.
    bool stopped() const { return m_stopped; }
    bool beforeLimit()
    {
        m_stopped = m_stopped || (m_limits.until && m_device.state().time >= *m_limits.until);
        return !m_stopped;
    }
    // After the last step the clock runs on to the limit, if it has not reached it yet.
    void runToLimit()
    {
        if (m_limits.until && beforeLimit())
            m_device.wait(*m_limits.until - m_device.state().time);
    }

    // Writes the trace events not written yet.
    void flushTrace()
    {
        m_trace = m_device.trace();
        for (; m_written < m_trace.size(); ++m_written)
            m_out << host::toJsonLine(m_trace[m_written]) << '\n';
        m_out.flush();
    }

private:
    double x(const Step& step, std::size_t pair) const { return step.points[pair * 2].resolve(m_width, m_height); }
    double y(const Step& step, std::size_t pair) const { return step.points[pair * 2 + 1].resolve(m_width, m_height); }

    // Advances the clock, but never past the limit; false when it got there (the step stops).
    bool advance(double seconds)
    {
        if (!beforeLimit())
            return false;
        if (m_limits.until && m_device.state().time + seconds >= *m_limits.until) {
            m_device.wait(*m_limits.until - m_device.state().time);
            m_stopped = true;
            return false;
        }
        m_device.wait(seconds);
        return true;
    }

    void down(double px, double py) { m_device.touchDown(m_x = px, m_y = py); }
    void move(double px, double py) { m_device.touchMove(m_x = px, m_y = py); }
    void up(double px, double py) { m_device.touchUp(m_x = px, m_y = py); }

    std::optional<std::string> perform(const Step& step)
    {
        switch (step.verb) {
        case Verb::Lock:
            m_device.lock();
            return std::nullopt;
        case Verb::Home:
            m_device.pressHome();
            return std::nullopt;
        case Verb::Restart:
            // As from a terminal on the phone: launchd starts a new SpringBoard.
            foundation::system("killall SpringBoard");
            return std::nullopt;
        case Verb::Down:
            down(x(step, 0), y(step, 0));
            return std::nullopt;
        case Verb::Move:
            move(x(step, 0), y(step, 0));
            return std::nullopt;
        case Verb::Up:
            up(x(step, 0), y(step, 0));
            return std::nullopt;
        case Verb::Cancel:
            m_device.touchCancel(m_x, m_y);
            return std::nullopt;
        case Verb::Tap:
            down(x(step, 0), y(step, 0));
            if (advance(kTouchInterval))
                up(x(step, 0), y(step, 0));
            return std::nullopt;
        case Verb::Drag: {
            double x1 = x(step, 0), y1 = y(step, 0), x2 = x(step, 1), y2 = y(step, 1);
            down(x1, y1);
            for (int i = 1; i <= step.moves; ++i) {
                if (!advance(kTouchInterval))
                    return std::nullopt;
                double f = double(i) / step.moves;
                move(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            }
            if (advance(kTouchInterval))
                up(x2, y2);
            return std::nullopt;
        }
        case Verb::Wait:
            advance(step.seconds);
            return std::nullopt;
        case Verb::Passcode:
            if (!m_device.enterPasscode(step.word))
                return std::string("no passcode keypad is shown");
            return std::nullopt;
        case Verb::Dismiss:
            if (!m_device.dismissKeypad())
                return std::string("no passcode keypad is shown");
            return std::nullopt;
        case Verb::CloseCamera:
            if (!m_device.closeCamera())
                return std::string("the camera is not showing");
            return std::nullopt;
        case Verb::Set:
            if (!writeSetting(step.word, step.value))
                return std::string("could not write the settings file");
            return std::nullopt;
        case Verb::SetRaw:
            invariants().settingWrittenRaw(step.word);
            if (!writeSetting(step.word, step.value))
                return std::string("could not write the settings file");
            return std::nullopt;
        case Verb::GarbageSettings: {
            auto bytes = garbleSettingsFile(step.word);
            if (!bytes)
                return std::string("could not write the settings file");
            invariants().settingsGarbled(std::move(*bytes));
            return std::nullopt;
        }
        case Verb::Invariants:
            invariants();
            return std::nullopt;
        case Verb::Check:
            if (step.word == "settled")
                m_violation = invariants().checkSettled(m_device);
            else if (step.word == "unlockable")
                m_violation = invariants().checkUnlockable(m_device);
            else
                m_violation = invariants().checkRelocked(m_device);
            return std::nullopt;
        case Verb::Media:
        case Verb::Charging:
        case Verb::Assistant:
        case Verb::Plugin: {
            // What the phone does under the lock screen: music, the charger, the assistant, a plug-in.
            auto turn = step.verb == Verb::Media   ? &host::Device::setMediaControlsShowing
                : step.verb == Verb::Charging      ? &host::Device::setCharging
                : step.verb == Verb::Assistant     ? &host::Device::setAssistantShowing
                                                   : &host::Device::setRemotePluginShowing;
            (m_device.*turn)(step.word == "on");
            return std::nullopt;
        }
        case Verb::Dump:
            return dump(step.word);
        case Verb::Snapshot:
            if (!m_limits.renderer)
                return std::string("no renderer for snapshots");
            return writeSnapshot(*m_limits.renderer, m_device, step.word);
        case Verb::Sheet: {
            auto at = sheetButtonPoint(m_device, step.word);
            if (!at)
                return "no action sheet with a button \"" + step.word + "\" is shown";
            return tapAt(at->x, at->y);
        }
        case Verb::Compose: {
            // A message or mail sheet sends with "Send", a social sheet with "Post".
            auto at = step.word == "send" ? composeButtonPoint(m_device, "Send") : composeButtonPoint(m_device, "Cancel");
            if (!at && step.word == "send")
                at = composeButtonPoint(m_device, "Post");
            if (!at)
                return std::string("no compose sheet is shown");
            return tapAt(at->x, at->y);
        }
        case Verb::Scroll:
            return scroll(step.distance);
        case Verb::Type:
            if (!m_device.typeText(step.word))
                return std::string("no keyboard is shown (no text view is first responder)");
            return std::nullopt;
        case Verb::Button: {
            auto at = navigationButtonPoint(m_device, step.word);
            if (!at)
                return "no navigation bar with a button \"" + step.word + "\" is shown";
            return tapAt(at->x, at->y);
        }
        case Verb::Bulletin:
            if (host::Status posted = m_device.postBulletin(step.word, step.title, step.message); !posted)
                return posted.error;
            return std::nullopt;
        case Verb::Prefs:
            return runSettingsApp(step.word, step.words);
        case Verb::Alert:
            if (host::Status shown = m_device.showSystemAlert(step.word); !shown)
                return shown.error;
            return std::nullopt;
        case Verb::Expect: {
            flushTrace();
            host::DeviceState state = m_device.state();
            nlohmann::ordered_json dumped = dumpDevice(m_device);
            Observation observation { state, m_trace, dumped, m_eventCursor };
            return check(step.expectation, observation);
        }
        }
        return std::string("unknown step");
    }

    std::optional<std::string> tapAt(double px, double py)
    {
        down(px, py);
        if (advance(kTouchInterval))
            up(px, py);
        return std::nullopt;
    }

    // A finger's drag on the list under the last touch: past the drag threshold, then `distance`
    // further, kScrollStep points a move; the content moves up by `distance` (bounded by its ends).
    // The finger's last point stays where it was, so scrolls can follow each other.
    std::optional<std::string> scroll(double distance)
    {
        constexpr double kScrollStep = 20;
        const double x0 = m_x, y0 = m_y;
        if (!scrollViewAt(m_device, quartz::Point { float(x0), float(y0) }))
            return "no list under the last touch (" + std::to_string(x0) + ", " + std::to_string(y0) + ")";
        const double way = distance >= 0 ? -1 : 1; // content up: the finger goes up the screen
        const double start = y0 + way * (uikit::kDragThreshold + 1);
        const int moves = std::max(1, int(std::ceil(std::fabs(distance) / kScrollStep)));
        down(x0, y0);
        bool going = advance(kTouchInterval);
        if (going)
            move(x0, start);
        for (int i = 1; going && i <= moves; ++i)
            if ((going = advance(kTouchInterval)))
                move(x0, start + way * std::fabs(distance) * i / moves);
        if (going && advance(kTouchInterval))
            up(x0, m_y);
        m_x = x0, m_y = y0;
        return std::nullopt;
    }

    std::optional<std::string> dump(const std::string& file)
    {
        nlohmann::ordered_json dumped = dumpDevice(m_device);
        if (file.empty()) {
            // Trace lines first, so stdout stays in time order; one line keeps it JSON lines.
            flushTrace();
            m_out << dumped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            return std::nullopt;
        }
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << dumped.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        stream.close();
        if (!stream)
            return "could not write " + file;
        return std::nullopt;
    }

    // Made by the first line that needs it: checks run after every step from then on.
    InvariantChecker& invariants()
    {
        if (!m_invariants)
            m_invariants = std::make_unique<InvariantChecker>();
        return *m_invariants;
    }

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

ScenarioPlayer::ScenarioPlayer(host::Device& device, std::ostream& out, const RunLimits& limits, const nlohmann::json& resume)
    : m_run(std::make_unique<Run>(device, out, limits, resume))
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
            ScenarioPlayer(device, out, {}, progress.player).finish(); // the trace so far
            err << limits.command << ": " << name << ": SpringBoard crashed at each of " << kMaxStartCrashes
                << " starts in a row\n";
            return 1;
        }
        return std::nullopt; // the next SpringBoard's player writes this one's trace too
    }
    progress.startCrashes = 0;
    ScenarioPlayer run(device, out, limits, progress.player);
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
            progress = { i + 1, run.state() };
            return std::nullopt;
        }
    }
    run.finish();
    return 0;
}

} // namespace ombrel::sim
