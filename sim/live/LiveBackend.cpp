#include "sim/live/LiveBackend.h"
#include "sim/Launchd.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ombrel::sim::live {

namespace {

using nlohmann::json;

constexpr std::size_t kTraceTail = 200;
// Changes kept after a keyframe for newcomers, past which a new keyframe is asked for: two seconds
// of steady movement, or a few whole screens of plain pixels. Keyframes are costly to encode
// (tens of ms) and hold back the frame after them, so they are not asked for more often; a
// newcomer that gets more changes than it may hold (page::Client) asks for one itself.
constexpr std::size_t kKeptChanges = 120;
constexpr std::size_t kKeptChangeBytes = 16u << 20;
constexpr auto kAnswerTime = std::chrono::seconds(10);

} // namespace

LiveBackend::LiveBackend(LiveOptions options)
    : m_options(std::move(options))
{
    if (m_options.program.empty()) {
        std::error_code error;
        m_options.program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    }
}

LiveBackend::~LiveBackend()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_watchdogWake.notify_all();
    if (m_watchdog.joinable())
        m_watchdog.join(); // answers what still waits with "stopping"
    stopChild(m_settings);
    stopChild(m_phone);
}

void LiveBackend::stopChild(Child& child)
{
    if (child.pid <= 0)
        return;
    send(child, json { { "type", "quit" } });
    ::close(std::exchange(child.toChild, -1));
    if (child.reader.joinable())
        child.reader.join();
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) { }
    child.pid = -1;
}

bool LiveBackend::spawn(Child& child, const std::vector<std::string>& arguments)
{
    int down[2], up[2];
    if (::pipe2(down, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(up, O_CLOEXEC) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    // Room for a whole frame of changes: at the default 64 KB the phone's write of one waited for
    // this side to read it piece by piece. Left as it is where the system will not grow it.
    ::fcntl(up[0], F_SETPIPE_SZ, 1 << 20);
    std::vector<std::string> all { m_options.program };
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, down[0], kChildIn);
    posix_spawn_file_actions_adddup2(&actions, up[1], kChildOut);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, m_options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(down[0]);
    ::close(up[1]);
    if (spawned != 0) {
        ::close(down[1]);
        ::close(up[0]);
        return false;
    }
    child.pid = pid;
    child.toChild = down[1];
    child.fromChild = up[0];
    return true;
}

std::optional<std::string> LiveBackend::start()
{
    // A child that has ended must not end the command: a write to its pipe then fails instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> phone { "live-phone", "--root", m_options.root };
    std::vector<std::string> settings { "live-settings", "--root", m_options.root };
    if (m_options.library) {
        for (auto* list : { &phone, &settings }) {
            list->push_back("--library");
            list->push_back(*m_options.library);
        }
    }
    if (!spawn(m_phone, phone))
        return "the phone could not be started";
    m_watchdog = std::thread([this] { expireWaiting(); });
    m_phone.reader = std::thread([this] { readPhone(); });
    if (spawn(m_settings, settings))
        m_settings.reader = std::thread([this] { readSettings(); });
    return std::nullopt;
}

bool LiveBackend::send(Child& child, const json& message)
{
    std::lock_guard lock(m_sendMutex);
    if (child.toChild < 0)
        return false;
    const std::string line = message.dump() + '\n';
    return writeAll(child.toChild, line.data(), line.size());
}

void LiveBackend::command(const json& message, Reply reply)
{
    const std::string type = message.value("type", "");
    Child& child = type == "pane" ? m_settings : m_phone;
    const char* notRunning = type == "pane" ? "the Settings application is not running" : "the phone is not running";
    // A touch is a finger's: it is delivered, never refused (the server checked its form).
    if (type == "touch") {
        reply(send(child, message) ? json { { "ok", true } } : json { { "ok", false }, { "error", notRunning } });
        return;
    }
    std::uint64_t id = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            reply({ { "ok", false }, { "error", "stopping" } });
            return;
        }
        id = m_nextId++;
        m_waiting[id] = { reply, std::chrono::steady_clock::now() + kAnswerTime };
    }
    json sent = message;
    sent["id"] = id;
    if (send(child, sent))
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_waiting.erase(id))
            return; // answered meanwhile
    }
    reply({ { "ok", false }, { "error", notRunning } });
}

std::vector<page::Backend::Reply> LiveBackend::takeWaiting(bool all)
{
    std::vector<Reply> due;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (all || it->second.deadline <= now) {
            due.push_back(std::move(it->second.reply));
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

void LiveBackend::expireWaiting()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_stopping)
            m_watchdogWake.wait_for(lock, std::chrono::seconds(1));
        // Once stopping, nothing new waits (command refuses): one last round answers the rest.
        const bool stopping = m_stopping;
        std::vector<Reply> due = takeWaiting(stopping);
        lock.unlock();
        for (Reply& reply : due)
            reply({ { "ok", false }, { "error", stopping ? "stopping" : "no answer in time" } });
        if (stopping)
            return;
        lock.lock();
    }
}

void LiveBackend::message(const json& m)
{
    {
        std::unique_lock lock(m_mutex);
        const std::string type = m.value("type", "");
        if (type == "reply" && m.contains("id") && m["id"].is_number_unsigned()) {
            auto waiting = m_waiting.find(m["id"].get<std::uint64_t>());
            if (waiting == m_waiting.end())
                return; // answered already: out of time
            Reply reply = std::move(waiting->second.reply);
            m_waiting.erase(waiting);
            lock.unlock();
            json answer = m;
            answer.erase("type");
            answer.erase("id");
            reply(std::move(answer));
            return;
        }
        if (type == "trace")
            for (const json& e : m.value("events", json::array())) {
                m_traceTail.push_back(e);
                if (m_traceTail.size() > kTraceTail)
                    m_traceTail.pop_front();
            }
        else if (type == "state")
            m_state = m;
        else if (type == "pane")
            m_pane = m;
    }
    std::lock_guard calling(m_callMutex);
    for (auto& [id, pair] : m_listeners)
        if (pair.second)
            pair.second(m);
}

void LiveBackend::readPhone()
{
    std::optional<std::string> continuation;
    for (;;) {
        std::optional<Record> record = readRecord(m_phone.fromChild);
        if (!record) {
            // The phone ended: gone for good, or a SpringBoard killed that hands over to a new one.
            ::close(std::exchange(m_phone.fromChild, -1));
            int status = 0;
            while (::waitpid(m_phone.pid, &status, 0) < 0 && errno == EINTR) { }
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping || !continuation || !WIFEXITED(status) || WEXITSTATUS(status) != kHandedOverStatus) {
                    m_phone.pid = -1;
                    return;
                }
                m_frameBase = m_frames.empty() ? m_frameBase : m_frames.back().number;
                m_keyframeAsked = false; // the new SpringBoard's first frame is a keyframe
            }
            {
                std::lock_guard lock(m_sendMutex);
                ::close(std::exchange(m_phone.toChild, -1));
            }
            std::vector<std::string> arguments { "live-phone", "--root", m_options.root, "--continued" };
            if (m_options.library) {
                arguments.push_back("--library");
                arguments.push_back(*m_options.library);
            }
            Child next;
            if (!spawn(next, arguments))
                return;
            {
                std::lock_guard lock(m_sendMutex);
                m_phone.pid = next.pid;
                m_phone.toChild = next.toChild;
                m_phone.fromChild = next.fromChild;
            }
            // The continuation is the new SpringBoard's first line: it can be longer than a
            // command line may be.
            send(m_phone, json::parse(*continuation, nullptr, false));
            continuation.reset();
            send(m_phone, json { { "type", "watchers" }, { "count", m_watchers } });
            continue;
        }
        if (record->kind == 'H') {
            continuation = record->payload;
        } else if (record->kind == 'F') {
            std::optional<FrameHeader> header = frameHeader(record->payload);
            if (!header || header->format > std::uint16_t(page::FrameFormat::RgbaLz4))
                continue;
            page::Frame frame;
            bool wantKey = false;
            {
                std::lock_guard lock(m_mutex);
                frame = { m_frameBase + header->number, header->base ? m_frameBase + header->base : 0, header->input,
                    header->width, header->height, header->x, header->y, header->w, header->h,
                    page::FrameFormat(header->format), std::make_shared<const std::string>(record->payload.substr(kFrameHeaderBytes)) };
                wantKey = keep(frame);
            }
            if (wantKey)
                requestKeyframe();
            std::lock_guard calling(m_callMutex);
            for (auto& [id, pair] : m_listeners)
                if (pair.first)
                    pair.first(frame);
        } else if (record->kind == 'J') {
            json m = json::parse(record->payload, nullptr, false);
            if (m.is_object())
                message(m);
        }
    }
}

void LiveBackend::readSettings()
{
    while (std::optional<Record> record = readRecord(m_settings.fromChild)) {
        if (record->kind != 'J')
            continue;
        json m = json::parse(record->payload, nullptr, false);
        if (m.is_object())
            message(m);
    }
    ::close(std::exchange(m_settings.fromChild, -1));
}

int LiveBackend::listen(FrameListener frames, MessageListener messages)
{
    std::lock_guard calling(m_callMutex);
    int id = m_nextListener++;
    m_listeners[id] = { std::move(frames), std::move(messages) };
    return id;
}

// Waits for a call in progress: once this returns, the listener never runs again.
void LiveBackend::unlisten(int id)
{
    std::lock_guard calling(m_callMutex);
    m_listeners.erase(id);
}

// Keeps what a newcomer needs to see the screen as it is; true when a new keyframe would cost it
// less than the changes kept.
bool LiveBackend::keep(const page::Frame& frame)
{
    if (frame.key()) {
        m_frames.assign(1, frame);
        m_keyframeAsked = false;
        return false;
    }
    // Not a change to what is kept (never so from one phone): what is kept is out of date until a
    // keyframe comes, so one is asked for.
    if (m_frames.empty() || frame.base != m_frames.back().number)
        return !std::exchange(m_keyframeAsked, true);
    m_frames.push_back(frame);
    std::size_t changeBytes = 0;
    for (std::size_t i = 1; i < m_frames.size(); ++i)
        changeBytes += m_frames[i].bytes->size();
    const bool heavy = m_frames.size() > kKeptChanges || changeBytes > kKeptChangeBytes;
    return heavy && !std::exchange(m_keyframeAsked, true);
}

std::vector<page::Frame> LiveBackend::currentFrames()
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void LiveBackend::frameDrawn(std::uint32_t number)
{
    std::uint32_t base = 0;
    {
        std::lock_guard lock(m_mutex);
        base = std::uint32_t(m_frameBase);
    }
    // The phone numbers its own frames from 1; an acknowledgement of an earlier SpringBoard's
    // frame comes out as an old number, which the phone ignores.
    send(m_phone, json { { "type", "drawn" }, { "number", std::uint32_t(number - base) } });
}

void LiveBackend::requestKeyframe()
{
    send(m_phone, json { { "type", "keyframe" } });
}

std::vector<json> LiveBackend::currentState()
{
    std::lock_guard lock(m_mutex);
    std::vector<json> out;
    if (!m_state.is_null())
        out.push_back(m_state);
    json events = json::array();
    for (const json& e : m_traceTail)
        events.push_back(e);
    out.push_back(json { { "type", "trace" }, { "events", std::move(events) } });
    if (!m_pane.is_null())
        out.push_back(m_pane);
    return out;
}

void LiveBackend::watchers(std::size_t count)
{
    {
        std::lock_guard lock(m_mutex);
        m_watchers = count;
    }
    send(m_phone, json { { "type", "watchers" }, { "count", count } });
}

} // namespace ombrel::sim::live
