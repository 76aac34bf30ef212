#include "sim/live/LivePhone.h"
#include "core/SystemNames.h"
#include "host/Device.h"
#include "platform/foundation/Shell.h"
#include "settings/SettingsStore.h"
#include "sim/Launchd.h"
#include "sim/live/FrameDiff.h"
#include "sim/live/Records.h"
#include "platform/uikit/RunLoop.h"
#include "sim/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace ombrel::sim::live {

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// While something moves, a frame every 1/60 s of real time; it counts as moving until this long
// after the last change or input.
constexpr auto kFrameInterval = std::chrono::microseconds(16667);
constexpr double kBusyAfterChange = 1.0;
// At rest the phone is looked at once a second at most (the clock's minute), and when work falls due.
constexpr double kIdleLook = 1.0;
// A single step of the phone's clock: a stalled host never makes the phone jump far ahead.
constexpr double kLongestStep = 0.25;
// Frames on their way to a page that says what it has drawn, and the longest wait for it.
constexpr std::uint32_t kFramesOnTheWay = 2;
constexpr auto kLongestPace = std::chrono::milliseconds(250);
// Changes up to this many pixels (256 KB) go as plain RGBA, larger ones as LZ4.
constexpr std::size_t kMostPlainPixels = 64 * 1024;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Writes records from the loop and the encoder, one whole record at a time.
class Sender {
public:
    explicit Sender(int fd)
        : m_fd(fd)
    {
    }
    bool send(char kind, const std::string& payload)
    {
        std::lock_guard lock(m_mutex);
        return writeRecord(m_fd, kind, payload);
    }

private:
    int m_fd;
    std::mutex m_mutex;
};

// Turns the pictures handed to it into frames on a thread of its own, so the phone's loop never
// waits on compression: the rectangle that changed since the last frame sent, or the whole screen
// for a keyframe (the first, and whenever one is asked for).
//
// The loop renders a picture only when the encoder is ready for it: nothing waiting or being
// encoded, and, once the page says what it has drawn, fewer than two frames on their way to it
// (a page that stops saying is waited for a quarter of a second at most). So frames never queue
// up between the phone and the screen, a touch's frame shows the phone as it is when the frame
// can go, and no picture is rendered only to be thrown away. The encoder's descriptor wakes the
// loop when it becomes ready.
class Encoder {
public:
    explicit Encoder(Sender& sender)
        : m_sender(sender)
        , m_readyFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
        , m_thread([this] { work(); })
    {
    }
    ~Encoder()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        if (m_readyFd >= 0)
            ::close(m_readyFd);
    }

    // Readable once the encoder has finished a picture; the loop drains it.
    int readyFd() const { return m_readyFd; }
    void drainReady()
    {
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t n = ::read(m_readyFd, &count, sizeof count);
    }

    bool ready(Clock::time_point now)
    {
        std::lock_guard lock(m_mutex);
        return !m_waiting && !m_busy && (!m_paced || m_number - m_drawn < kFramesOnTheWay || now >= m_sentAt + kLongestPace);
    }
    // When the encoder becomes ready at the latest, if not before by its descriptor: the end of the
    // wait for a page that has not said what it drew; nothing while a picture is being encoded.
    std::optional<Clock::time_point> readyBy()
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting || m_busy)
            return std::nullopt;
        return m_sentAt + kLongestPace;
    }

    void drawn(std::uint32_t number)
    {
        {
            std::lock_guard lock(m_mutex);
            if (number > m_number)
                return; // not one of this phone's frames
            m_drawn = std::max(m_drawn, number);
            m_paced = true;
        }
        m_wake.notify_all();
    }

    void hand(std::shared_ptr<const Picture> picture, std::uint32_t input, bool key)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting = std::move(picture);
            m_input = input;
            m_key = m_key || key;
        }
        m_wake.notify_all();
    }

private:
    void work()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_waiting; });
            if (m_stopping)
                return;
            std::shared_ptr<const Picture> picture = std::exchange(m_waiting, nullptr);
            const std::uint32_t input = m_input;
            const bool key = std::exchange(m_key, false) || m_number == 0;
            m_busy = true;
            lock.unlock();
            send(std::move(picture), input, key);
            lock.lock();
            m_busy = false;
            lock.unlock();
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(m_readyFd, &one, sizeof one);
        }
    }

    void send(std::shared_ptr<const Picture> taken, std::uint32_t input, bool key)
    {
        const Picture& picture = *taken;
        std::optional<PixelRect> rect = key || !m_sent ? PixelRect { 0, 0, picture.width, picture.height } : changedRect(*m_sent, picture);
        if (!rect && input == m_sentInput)
            return;
        FrameHeader header { m_number + 1, key ? 0 : m_number, input, std::uint16_t(picture.width), std::uint16_t(picture.height) };
        std::string pixels;
        if (rect) {
            // A small change goes as plain RGBA, drawn the moment it arrives; a larger one as an
            // LZ4 block: about a ninth of the bytes for well under a millisecond here and a
            // millisecond or two in the page. Taking in a third of the screen plain kept the page
            // busy for tens of milliseconds, and so did inflating it deflated.
            std::optional<std::string> encoded;
            if (key) {
                encoded = encodePng(picture, 1);
            } else if (std::size_t(rect->w) * std::size_t(rect->h) <= kMostPlainPixels) {
                encoded = rgbaBytes(picture, *rect);
                header.format = 1;
            } else {
                encoded = lz4Block(rgbaBytes(picture, *rect));
                header.format = 2;
            }
            if (!encoded)
                return;
            pixels = std::move(*encoded);
            header.x = std::uint16_t(rect->x);
            header.y = std::uint16_t(rect->y);
            header.w = std::uint16_t(rect->w);
            header.h = std::uint16_t(rect->h);
            m_sent = std::move(taken);
        }
        {
            std::lock_guard lock(m_mutex);
            m_number = header.number;
            m_sentAt = Clock::now();
        }
        m_sentInput = input;
        m_sender.send('F', framePayload(header, pixels));
    }

    Sender& m_sender;
    int m_readyFd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<const Picture> m_waiting;
    std::uint32_t m_input = 0;
    bool m_key = false;
    bool m_busy = false;
    bool m_stopping = false;
    // Frames sent and drawn, and when the last was sent (written by the encoder thread, under the
    // lock as the pace reads them).
    std::uint32_t m_number = 0, m_drawn = 0;
    bool m_paced = false;
    Clock::time_point m_sentAt {};
    // The encoder thread's own: the picture the page has been sent, and the input it told of.
    std::shared_ptr<const Picture> m_sent;
    std::uint32_t m_sentInput = 0;
    std::thread m_thread; // last: started once the rest is there
};

json stateJson(const host::DeviceState& s)
{
    return { { "type", "state" }, { "time", s.time }, { "locked", s.locked }, { "keypad", s.passcodeKeypadShown },
        { "dimmed", s.screenDimmed }, { "asleep", s.asleep }, { "camera", s.cameraShowing },
        { "front", s.frontApplication ? json(*s.frontApplication) : json(nullptr) }, { "media", s.mediaControls },
        { "charging", s.charging }, { "width", s.screenWidth }, { "height", s.screenHeight } };
}

class Phone {
public:
    // `traceSent`: the events the SpringBoard before this one sent already (its trace goes on here).
    Phone(host::Device& device, Renderer& renderer, Sender& sender, Encoder& encoder, std::size_t traceSent)
        : m_device(device)
        , m_renderer(renderer)
        , m_sender(sender)
        , m_encoder(encoder)
        , m_traceSent(traceSent)
    {
    }

    // The loop; the status runLivePhone answers.
    int run(int in)
    {
        Clock::time_point last = Clock::now();
        std::string pending;
        m_busyUntil = last + std::chrono::milliseconds(int(kBusyAfterChange * 1000));
        for (;;) {
            const int timeout = waitMilliseconds();
            pollfd fds[2] { { in, POLLIN, 0 }, { m_encoder.readyFd(), POLLIN, 0 } };
            int ready = ::poll(fds, 2, timeout);
            if (ready > 0 && fds[1].revents)
                m_encoder.drainReady();
            if (ready > 0 && fds[0].revents) {
                char buffer[4096];
                ssize_t n = ::read(in, buffer, sizeof buffer);
                if (n <= 0)
                    return 0; // the command has gone
                pending.append(buffer, std::size_t(n));
                for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    if (!obey(line))
                        return 0;
                }
                if (pending.size() > (1u << 20))
                    pending.clear(); // a line that never ends is no command
            }
            const Clock::time_point now = Clock::now();
            if (m_watchers > 0) {
                double elapsed = seconds(now - last);
                try {
                    while (elapsed > 0) {
                        double step = std::min(elapsed, kLongestStep);
                        m_device.wait(step);
                        elapsed -= step;
                    }
                } catch (...) {
                    m_device.crashed(); // a timer or a completion that threw
                }
            }
            last = now;
            if (m_device.state().springBoardKilled) {
                report();
                m_sender.send('H', host::toJson(m_device.continuation()).dump());
                return kHandedOverStatus;
            }
            if (m_watchers > 0 || m_handed == 0)
                look(now);
            report();
        }
    }

private:
    int waitMilliseconds()
    {
        if (m_watchers == 0)
            return m_handed == 0 ? 0 : -1;
        const Clock::time_point now = Clock::now();
        auto until = [&](Clock::time_point then) {
            return then <= now ? 0 : std::max(1, int(std::chrono::ceil<std::chrono::milliseconds>(then - now).count()));
        };
        // A frame due waits for the encoder (its descriptor wakes the loop) or the pace's end.
        if (lookDue(now)) {
            if (m_encoder.ready(now))
                return 0;
            std::optional<Clock::time_point> by = m_encoder.readyBy();
            return by ? until(*by) : until(now + kFrameInterval); // a look now and then, should the wake be lost
        }
        if (now < m_busyUntil)
            return until(m_lastLook + kFrameInterval);
        double wait = kIdleLook;
        // Work that falls due on the phone's clock (a timer, a completion) wakes the loop then.
        uikit::RunLoop& loop = uikit::RunLoop::main();
        if (std::optional<double> due = loop.nextDueTime())
            wait = std::clamp(*due - loop.now(), 0.0, kIdleLook);
        return std::max(1, int(wait * 1000));
    }

    // Something may have moved: input was taken, a keyframe is wanted, a frame's time has come
    // while things move, or the idle look's (the clock's minute) at rest.
    bool lookDue(Clock::time_point now) const
    {
        if (m_inputSinceLook || m_keyWanted)
            return true;
        return now < m_busyUntil ? now >= m_lastLook + kFrameInterval : now >= m_nextIdleLook;
    }

    // A frame when one is due and the encoder can take it; sent only when its pixels changed,
    // when input was taken since the last (so the page knows its touch changed nothing), or a
    // keyframe is wanted.
    void look(Clock::time_point now)
    {
        if (!lookDue(now) || !m_encoder.ready(now))
            return;
        m_inputSinceLook = false;
        m_lastLook = now;
        m_nextIdleLook = now + std::chrono::milliseconds(int(kIdleLook * 1000));
        host::DeviceState s = m_device.state();
        auto picture = std::make_shared<const Picture>(m_renderer.render(m_device.windows(), { float(s.screenWidth), float(s.screenHeight) }));
        const bool changed = m_handed == 0 || !m_last || picture->pixels != m_last->pixels;
        if (!changed && m_input == m_handedInput && !m_keyWanted)
            return;
        if (changed) {
            m_last = picture;
            m_busyUntil = now + std::chrono::milliseconds(int(kBusyAfterChange * 1000));
        }
        m_encoder.hand(std::move(picture), m_input, m_keyWanted);
        m_keyWanted = false;
        m_handedInput = m_input;
        ++m_handed;
    }

    // The trace since the last report, and the state when it changed.
    void report()
    {
        std::vector<host::TraceEvent> trace = m_device.trace();
        if (trace.size() > m_traceSent) {
            json events = json::array();
            for (std::size_t i = m_traceSent; i < trace.size(); ++i)
                events.push_back(json::parse(host::toJsonLine(trace[i])));
            m_traceSent = trace.size();
            m_sender.send('J', json { { "type", "trace" }, { "events", std::move(events) } }.dump());
        }
        json state = stateJson(m_device.state());
        json compared = state;
        compared.erase("time");
        if (compared != m_lastState) {
            m_lastState = std::move(compared);
            m_sender.send('J', state.dump());
        }
    }

    bool obey(const std::string& line)
    {
        json message = json::parse(line, nullptr, false);
        if (!message.is_object())
            return true;
        const std::string type = message.value("type", "");
        if (type == "quit")
            return false;
        std::string error;
        // The page's server checks what it lets through; a command of the wrong shape is still
        // only refused here.
        try {
            if (type == "watchers")
                m_watchers = message.value("count", 0);
            else if (type == "keyframe")
                m_keyWanted = true;
            else if (type == "drawn")
                m_encoder.drawn(message.value("number", std::uint32_t(0)));
            else if (type == "touch")
                error = touch(message);
            else if (type == "button")
                error = press(message);
            else
                error = "unknown command \"" + type + "\"";
        } catch (const json::exception&) {
            error = "a command of the wrong shape";
        } catch (...) {
            // Uncaught in SpringBoard: it dies, reporting the exception, and launchd starts it again.
            m_device.crashed();
            error = "SpringBoard crashed";
        }
        // What the page says of its frames changes nothing on the phone: no reason to look.
        if (type != "drawn") {
            m_inputSinceLook = true;
            m_busyUntil = Clock::now() + std::chrono::milliseconds(int(kBusyAfterChange * 1000));
        }
        if (message.contains("id")) {
            json reply { { "type", "reply" }, { "id", message["id"] }, { "ok", error.empty() } };
            if (!error.empty())
                reply["error"] = error;
            m_sender.send('J', reply.dump());
        }
        return true;
    }

    std::string touch(const json& m)
    {
        const std::string phase = m.value("phase", "");
        const double x = m.value("x", 0.0), y = m.value("y", 0.0);
        // The page's own count: it restarts with a new page, so the newest is taken as it is.
        m_input = m.value("seq", std::uint32_t(0));
        if (phase == "down")
            m_device.touchDown(x, y);
        else if (phase == "move")
            m_device.touchMove(x, y);
        else if (phase == "up")
            m_device.touchUp(x, y);
        else if (phase == "cancel")
            m_device.touchCancel(x, y);
        else
            return "unknown touch phase \"" + phase + "\"";
        return {};
    }

    std::string press(const json& m)
    {
        const std::string name = m.value("name", "");
        const bool on = m.value("on", false);
        if (name == "lock") {
            m_device.lock();
        } else if (name == "passcode") {
            if (!m_device.enterPasscode(m.value("code", "")))
                return "no passcode keypad is shown";
        } else if (name == "keypad-dismiss") {
            if (!m_device.dismissKeypad())
                return "no passcode keypad is shown";
        } else if (name == "bulletin") {
            if (host::Status posted = m_device.postBulletin(m.value("app", ""), m.value("title", ""), m.value("message", "")); !posted)
                return posted.error;
        } else if (name == "alert") {
            if (host::Status shown = m_device.showSystemAlert(m.value("text", "")); !shown)
                return shown.error;
        } else if (name == "media") {
            m_device.setMediaControlsShowing(on);
        } else if (name == "charging") {
            m_device.setCharging(on);
        } else if (name == "home") {
            m_device.pressHome();
        } else if (name == "restart") {
            foundation::system("killall SpringBoard");
        } else {
            return "unknown button \"" + name + "\"";
        }
        return {};
    }

    host::Device& m_device;
    Renderer& m_renderer;
    Sender& m_sender;
    Encoder& m_encoder;
    int m_watchers = 0;
    std::uint32_t m_handed = 0; // pictures handed to the encoder
    std::uint32_t m_input = 0, m_handedInput = 0;
    bool m_keyWanted = false;
    std::shared_ptr<const Picture> m_last; // the newest picture that changed
    Clock::time_point m_busyUntil {}, m_nextIdleLook {}, m_lastLook {};
    bool m_inputSinceLook = false;
    std::size_t m_traceSent = 0;
    json m_lastState;
};

} // namespace

int runLivePhone(const LivePhoneOptions& options, int in, int out)
{
    Sender sender(out);
    // Made before the phone boots: views made from artwork take its size.
    Renderer renderer(defaultArtworkFolder());
    // A finger waits on every frame: artwork at a new size (an icon growing) is scaled at first,
    // drawn exactly once it stays.
    renderer.answerAtOnce();
    host::BootOptions boot;
    boot.root = options.root;
    boot.libraryPath = options.library;
    boot.lockViewClass = ombrel::kLockViewClassName;
    boot.settingsPath = ombrel::kSettingsFilePath;
    if (options.continuation)
        boot.continuation = host::continuationFromJson(nlohmann::json::parse(*options.continuation, nullptr, false));
    std::unique_ptr<host::Device> device = host::makeInProcessDevice();
    if (host::Status booted = device->boot(boot); !booted) {
        sender.send('J', json { { "type", "error" }, { "error", "the phone did not boot: " + booted.error } }.dump());
        return 1;
    }
    Encoder encoder(sender);
    return Phone(*device, renderer, sender, encoder, boot.continuation ? boot.continuation->trace.size() : 0).run(in);
}

} // namespace ombrel::sim::live
