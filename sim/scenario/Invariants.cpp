/*
 * Runs the invariant table against a device and keeps what the checks need between steps.
 * afterStep first walks the trace events recorded since the last look: each is checked against the
 * Event rows, then absorbed into the story, then tested against OMBREL_FUZZ_INJECT; only after
 * that do the Step rows run. The other check methods each run the rows of one moment. The shared
 * InvariantState holds the passcode read at construction, the settings bookkeeping and the story.
 * That state and the count of events read pass through state() and restore() to the checker of the
 * next SpringBoard.
 */
#include "sim/scenario/Invariants.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace ombrel::sim {

const char* invariantName(int invariant)
{
    const Invariant* row = findInvariant(invariant);
    // A number with no row in the table gives "?" rather than a null pointer.
    return row ? row->name : "?";
}

std::string violationText(const Violation& v)
{
    return "invariant " + std::to_string(v.invariant) + " (" + invariantName(v.invariant) + "): " + v.what;
}

void listInvariants(std::ostream& out)
{
    std::vector<const Invariant*> rows;
    for (const Invariant& row : invariantTable())
        rows.push_back(&row);
    // check() goes through rows in table order; only this listing orders them by number.
    std::sort(rows.begin(), rows.end(), [](const Invariant* a, const Invariant* b) { return a->number < b->number; });
    for (const Invariant* row : rows)
        out << row->number << ' ' << row->name << " (" << momentText(row->moment) << "): " << row->sentence << '\n';
}

InvariantChecker::InvariantChecker()
{
    // Any missing link (no host path, no readable file, no Passcode key) leaves the passcode as it
    // was constructed; a Passcode that is not a string becomes empty.
    if (auto path = foundation::hostPath("/var/ombrel/Device.plist"))
        if (auto description = foundation::readPropertyList(*path))
            if (const foundation::Value* code = description->find("Passcode"))
                m_state.passcode = code->asString() ? *code->asString() : std::string();
    if (const char* inject = std::getenv("OMBREL_FUZZ_INJECT"))
        m_inject = inject;
}

std::optional<Violation> InvariantChecker::check(InvariantMoment moment, host::Device& device, const host::TraceEvent* event)
{
    InvariantInput input { device, m_state, event };
    // Rows of other moments and rows with no check function are skipped; the first failing row
    // wins, and later rows are not run.
    for (const Invariant& row : invariantTable())
        if (row.moment == moment && row.check)
            if (auto what = row.check(input))
                return Violation { row.number, std::move(*what) };
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::injected(const host::TraceEvent& event) const
{
    // m_inject reads "WHAT:EVENT"; the text after the first colon must equal the event name
    // exactly, so "4:unlock" fires on "unlock" and on nothing else.
    auto colon = m_inject.find(':');
    if (colon == std::string::npos || m_inject.substr(colon + 1) != event.name)
        return std::nullopt;
    std::string what = m_inject.substr(0, colon);
    if (what == "crash")
        std::abort();
    int invariant = 0;
    // from_chars reads leading digits and leaves invariant at 0 when there are none; a number
    // without a row gives no violation.
    std::from_chars(what.data(), what.data() + what.size(), invariant);
    if (!findInvariant(invariant))
        return std::nullopt;
    return Violation { invariant, "injected failure after " + event.name + " (OMBREL_FUZZ_INJECT)" };
}

std::optional<Violation> InvariantChecker::scanTrace(host::Device& device)
{
    // m_seen carries over between calls, so each event is checked once even though the whole trace
    // is fetched again.
    std::vector<host::TraceEvent> trace = device.trace();
    for (; m_seen < trace.size(); ++m_seen) {
        const host::TraceEvent& e = trace[m_seen];
        // Event rows see the story as it stood before this event; returning here leaves m_seen on
        // the failing event, so a later scan starts from that event again.
        if (auto v = check(InvariantMoment::Event, device, &e)) {
            v->what += " (event " + std::to_string(m_seen) + ", t=" + std::to_string(e.t) + ")";
            return v;
        }
        m_state.story.absorb(e, device);
        // Injection is tested after the event's own rows and absorb, so a real violation is still
        // reported first.
        if (!m_inject.empty())
            if (auto v = injected(e))
                return v;
    }
    return std::nullopt;
}

std::optional<Violation> InvariantChecker::afterStep(host::Device& device)
{
    // The trace goes first so the Step rows see the story updated by every event of the step.
    if (auto v = scanTrace(device))
        return v;
    return check(InvariantMoment::Step, device);
}

std::optional<Violation> InvariantChecker::checkSettled(host::Device& device) { return check(InvariantMoment::Settled, device); }
std::optional<Violation> InvariantChecker::checkUnlockable(host::Device& device) { return check(InvariantMoment::Unlockable, device); }
std::optional<Violation> InvariantChecker::checkRelocked(host::Device& device) { return check(InvariantMoment::Relocked, device); }
std::optional<Violation> InvariantChecker::checkRestarted(host::Device& device) { return check(InvariantMoment::Restarted, device); }

void InvariantChecker::settingsGarbled(std::string bytes)
{
    m_state.garbage = std::move(bytes);
    m_state.rawKeys.clear(); // whatever comes next is written whole by the system
    // Both setters reset checkedFile, so a deliberate write is not judged against what was
    // remembered of the file before.
    m_state.checkedFile.reset();
}

void InvariantChecker::settingWrittenRaw(const std::string& key)
{
    m_state.rawKeys.insert(key);
    m_state.checkedFile.reset();
}

nlohmann::json InvariantChecker::state() const
{
    nlohmann::json j = m_state.toJson();
    j["seen"] = m_seen;
    return j;
}

void InvariantChecker::restore(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    // A missing "seen" restarts the scan at the first event. The passcode is not restored here;
    // the constructor has already read it from the root.
    m_seen = j.value("seen", std::size_t(0));
    m_state.restore(j);
}

} // namespace ombrel::sim
