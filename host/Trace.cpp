/*
 * Keeps the ordered log of what happened on the simulated device and turns it to and from JSON.
 * Events reach the trace in three ways: host code calls record directly, listen and
 * listenToServices install callbacks on the platform's notification, file-write, playback,
 * event-log and service hooks that call record, and observeLockViews and observeSettingsFile are
 * polled to find changes no hook reports. Every event is stamped with the main run loop's time
 * when it is recorded. A Continuation bundles the trace with the time, hardware state and restart
 * count, and continuationFromJson rebuilds it only when every part is well formed.
 */
#include "host/Trace.h"
#include <sys/stat.h>
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/EventLog.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/MessageUI.h"
#include "platform/services/Telephony.h"
#include "platform/services/social/Social.h"
#include "platform/services/media/MusicPlayer.h"
#include "platform/services/notes/NotesStore.h"
#include "platform/uikit/ActionSheet.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/View.h"
#include <algorithm>
#include <charconv>

namespace host {

// std::to_chars with no precision writes the shortest text that reads back as the same float, and
// from_chars then reads that text as a double: 0.1f gives "0.1" and so the double 0.1.
double decimal(float value)
{
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    // If either conversion fails, the float is simply widened, which keeps its exact binary value.
    if (ec != std::errc() || std::from_chars(text, end, shortest).ec != std::errc())
        return static_cast<double>(value);
    return shortest;
}

// The stamp and the event name come first, then the fields as top-level keys of the same object,
// in the fields' own order.
nlohmann::ordered_json toJson(const TraceEvent& e)
{
    nlohmann::ordered_json line;
    line["t"] = e.t;
    line["event"] = e.name;
    for (const auto& [key, value] : e.fields.items())
        line[key] = value;
    return line;
}

std::string toJsonLine(const TraceEvent& e) { return toJson(e).dump(); }

// A line is accepted only as an object with a numeric "t" and a string "event"; every other key
// becomes a field, so toJson followed by this gives back the same event.
std::optional<TraceEvent> traceEventFromJson(const nlohmann::json& line)
{
    if (!line.is_object() || !line.contains("t") || !line["t"].is_number() || !line.contains("event")
        || !line["event"].is_string())
        return std::nullopt;
    TraceEvent e;
    e.t = line["t"].get<double>();
    e.name = line["event"].get<std::string>();
    for (const auto& [key, value] : line.items())
        if (key != "t" && key != "event")
            e.fields[key] = value;
    return e;
}

nlohmann::json toJson(const Continuation& c)
{
    nlohmann::json trace = nlohmann::json::array();
    for (const TraceEvent& e : c.trace)
        trace.push_back(nlohmann::json::parse(toJsonLine(e)));
    return { { "time", c.time }, { "trace", std::move(trace) }, { "hardware", c.hardware }, { "restarts", c.restarts } };
}

std::optional<Continuation> continuationFromJson(const nlohmann::json& j)
{
    // The negated comparison rejects a negative time as well as a NaN, and restarts must be an
    // unsigned integer; "hardware" is optional.
    if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !(j["time"].get<double>() >= 0)
        || !j.contains("trace") || !j["trace"].is_array() || !j.contains("restarts") || !j["restarts"].is_number_unsigned())
        return std::nullopt;
    Continuation c;
    c.time = j["time"].get<double>();
    c.restarts = j["restarts"].get<std::uint32_t>();
    c.hardware = j.value("hardware", nlohmann::json::object());
    for (const nlohmann::json& line : j["trace"]) {
        std::optional<TraceEvent> e = traceEventFromJson(line);
        // One malformed event rejects the whole continuation rather than keeping a trace with a
        // gap.
        if (!e)
            return std::nullopt;
        c.trace.push_back(std::move(*e));
    }
    return c;
}

Trace& Trace::shared()
{
    // The listeners installed by listen capture this pointer, so an instance that is never
    // destroyed keeps them valid until exit.
    static Trace* trace = new Trace; // lives as long as the process
    return *trace;
}

void Trace::record(std::string name, nlohmann::json fields)
{
    // Events are appended in call order, so the vector's order is the order things happened even
    // when two share a stamp.
    m_events.push_back({ uikit::RunLoop::main().now(), std::move(name), std::move(fields) });
}

std::string Trace::describe(runtime::Object* object)
{
    // An object that names itself (a side-view plug-in's "identifier") is known by that name, any
    // other by its class.
    static const runtime::Sel identifier("identifier");
    // An identifier that comes back empty falls through to the class name; an object with no class
    // is described as an empty string.
    if (runtime::respondsToSelector(object, identifier))
        if (std::string name = runtime::send<std::string>(object, identifier); !name.empty())
            return name;
    const runtime::Class* cls = runtime::classOf(object);
    return cls ? cls->name() : std::string();
}

void Trace::observeLockViews(uikit::View* window)
{
    // Views that left the window (or went away) since the last look.
    std::vector<runtime::WeakRef<uikit::View>> kept;
    // A kept view must still exist and still be a direct subview of this window; every other entry
    // records one lockViewDestroyed. With a null window every entry is dropped this way.
    for (const auto& weak : m_lockViews) {
        uikit::View* v = weak.get();
        if (v && window && v->superview() == window)
            kept.push_back(weak);
        else
            record("lockViewDestroyed");
    }
    m_lockViews = std::move(kept);
    if (!window)
        return;
    for (const auto& sub : window->subviews()) {
        // Only an exact class-name match counts, and an empty class name watches nothing.
        if (m_lockViewClass.empty() || sub->className() != m_lockViewClass)
            continue;
        // Views already held are skipped, so a view that stays in the window is reported once; two
        // new matching views record two lockViewCreated.
        bool known = std::any_of(m_lockViews.begin(), m_lockViews.end(), [&](const auto& w) { return w.get() == sub.get(); });
        if (!known) {
            m_lockViews.emplace_back(sub.get());
            record("lockViewCreated");
        }
    }
}

void Trace::listen(std::string lockViewClass, std::string settingsPath)
{
    m_lockViewClass = std::move(lockViewClass);
    m_settingsPath = std::move(settingsPath);
    foundation::NotificationCenter::defaultCenter().setPostListener([this](const std::string& name, runtime::Object* object) {
        nlohmann::json fields { { "name", name } };
        if (object)
            fields["object"] = describe(object);
        record("notificationPosted", std::move(fields));
    });
    foundation::setWriteListener([this](const std::string& hostPath) {
        if (m_settingsPath.empty())
            return;
        auto settings = foundation::hostPath(m_settingsPath);
        if (settings && *settings == hostPath) {
            record("settingsWritten", { { "path", m_settingsPath } });
            // The host's own write updates the remembered identity, so observeSettingsFile does
            // not report it a second time as written by another program.
            m_settingsSeen = settingsIdentity();
        }
    });
    // The file as it stands now is the baseline, so a file already present is not reported as a
    // write.
    m_settingsSeen = settingsIdentity();
    media::setPlaybackListener([this](const media::Playback& playback) {
        nlohmann::json fields = nlohmann::json::object();
        if (playback.playlist)
            fields["playlist"] = *playback.playlist;
        if (playback.allSongs)
            fields["allSongs"] = true;
        fields["songs"] = playback.songs;
        record("musicPlaying", std::move(fields));
    });
    foundation::setEventLogListener([this](const std::string& name, const foundation::EventFields& logged) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [key, value] : logged)
            fields[key] = foundation::repairedUTF8(value);
        record(name, std::move(fields));
    });
    // The service listeners are installed last; stopListening removes these together with the ones
    // above.
    listenToServices();
}

std::optional<std::array<std::int64_t, 4>> Trace::settingsIdentity() const
{
    // Nothing when no file is watched, when the path has no host location, or when stat fails, for
    // example because the file is not there.
    auto path = m_settingsPath.empty() ? std::nullopt : foundation::hostPath(m_settingsPath);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0)
        return std::nullopt;
    // Replacing the file by rename gives a new inode, and rewriting it in place changes its change
    // time, so either shows up as a different identity.
    return std::array<std::int64_t, 4> { std::int64_t(st.st_ino), std::int64_t(st.st_size), std::int64_t(st.st_ctim.tv_sec),
        std::int64_t(st.st_ctim.tv_nsec) };
}

void Trace::observeSettingsFile()
{
    if (m_settingsPath.empty())
        return;
    auto now = settingsIdentity();
    // An unchanged identity, including a file still absent, records nothing.
    if (now == m_settingsSeen)
        return;
    m_settingsSeen = now;
    // A file that has disappeared is remembered as absent without an event; its reappearance is
    // then reported as a write.
    if (now)
        record("settingsWritten", { { "path", m_settingsPath }, { "by", "another program" } });
}

void Trace::stopListening()
{
    // Each hook is given an empty function, which covers every listener installed by listen and
    // listenToServices.
    foundation::NotificationCenter::defaultCenter().setPostListener({});
    foundation::setWriteListener({});
    media::setPlaybackListener({});
    foundation::setEventLogListener({});
    uikit::setActionSheetListener({});
    services::setTelephonyListener({});
    services::setComposeListener({});
    services::setSocialListener({});
    notes::setSaveListener({});
}

namespace {

// Joins the recipients with ", ": {"a", "b"} gives "a, b", and no recipients give an empty string.
std::string recipientText(const std::vector<std::string>& recipients)
{
    std::string out;
    for (const std::string& r : recipients)
        out += (out.empty() ? "" : ", ") + r;
    return out;
}

} // namespace

void Trace::listenToServices()
{
    uikit::setActionSheetListener([this](const std::string& title, const std::vector<std::string>& buttons) {
        record("actionSheetShown", { { "title", title }, { "buttons", buttons } });
    });
    services::setTelephonyListener({
        [this](const std::string& number) { record("callDialled", { { "number", number } }); },
        [this] { record("callsEnded"); },
    });
    services::setComposeListener({
        [this](services::ComposeKind kind, const std::vector<std::string>& recipients) {
            // Any kind other than Mail is reported as a message sheet.
            record(kind == services::ComposeKind::Mail ? "mailComposeShown" : "messageComposeShown", { { "recipient", recipientText(recipients) } });
        },
        [this](services::ComposeKind kind, bool sent) {
            record("composeFinished", { { "sheet", kind == services::ComposeKind::Mail ? "mail" : "message" }, { "result", sent ? "sent" : "cancelled" } });
        },
    });
    services::setSocialListener({
        [this](const std::string& service) { record("socialSheetShown", { { "service", service } }); },
        [this](const std::string& service, bool done) {
            record("socialSheetFinished", { { "service", service }, { "result", done ? "done" : "cancelled" } });
        },
    });
    notes::setSaveListener({
        [this](const notes::NoteRecord& note) { record("noteSaved", { { "integerId", note.integerId }, { "title", foundation::repairedUTF8(note.title) } }); },
        [this](const std::string& reason) { record("noteSaveFailed", { { "reason", foundation::repairedUTF8(reason) } }); },
    });
}

} // namespace host
