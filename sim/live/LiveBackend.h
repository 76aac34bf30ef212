#pragma once
// The live phone as the page sees it, in the command's process: the phone (SpringBoard) and the
// Settings application each run as a process of their own (`ombrel live-phone`, `ombrel
// live-settings`, started from this very program), spoken to over pipes. It keeps what a client
// that just connected needs (the newest keyframe and the changes since, the trace's tail, the
// phone's state, the pane's page), hands frames and messages to listeners from its reader threads,
// and restarts SpringBoard from its continuation when it was killed (a respring from the page's
// button or from the phone).
//
// Thread-safe: commands come from the server's threads, frames and messages from the readers.

#include "sim/live/Records.h"
#include "sim/page/Backend.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ombrel::sim::live {

struct LiveOptions {
    std::string root;
    std::optional<std::string> library;
    std::string program; // this program's path (it starts itself); empty: /proc/self/exe
};

class LiveBackend final : public page::Backend {
public:
    explicit LiveBackend(LiveOptions);
    ~LiveBackend() override; // tells both processes to quit and waits for them

    // Starts both processes; the reason when the phone could not be started. Ignores SIGPIPE in
    // this process from then on, so a child that ends never takes the command with it.
    std::optional<std::string> start();

    // A command of the page (touch, button, pane), written to its process at once; the answer
    // comes from a reader thread (a touch's at once), or "no answer in time" after ten seconds.
    void command(const nlohmann::json& message, Reply reply) override;

    int listen(FrameListener, MessageListener) override;
    void unlisten(int) override;
    std::vector<page::Frame> currentFrames() override;
    void requestKeyframe() override;
    void frameDrawn(std::uint32_t number) override;
    // What a new client is told: the phone's state, the trace's tail, the pane's page.
    std::vector<nlohmann::json> currentState() override;
    // The phone's clock runs in real time while someone watches.
    void watchers(std::size_t) override;

private:
    struct Child {
        int pid = -1;
        int toChild = -1, fromChild = -1;
        std::thread reader;
    };
    bool spawn(Child&, const std::vector<std::string>& arguments);
    void readPhone();
    void readSettings();
    void message(const nlohmann::json&);
    bool send(Child&, const nlohmann::json&);
    void stopChild(Child&);

    LiveOptions m_options;
    struct Waiting {
        Reply reply;
        std::chrono::steady_clock::time_point deadline;
    };
    void expireWaiting(); // the watchdog thread: answers commands past their deadline
    std::vector<Reply> takeWaiting(bool all); // under m_mutex: the replies past their time, or all

    std::mutex m_mutex;
    std::condition_variable m_watchdogWake;
    std::map<std::uint64_t, Waiting> m_waiting;
    std::uint64_t m_nextId = 1;
    std::thread m_watchdog;
    // Listeners are called one call at a time, under their own lock (never the state's), so that
    // once unlisten returns its listener is not running and never will.
    std::mutex m_callMutex;
    std::map<int, std::pair<FrameListener, MessageListener>> m_listeners;
    int m_nextListener = 1;
    bool keep(const page::Frame&); // under m_mutex
    // The newest keyframe and the changes since (what a newcomer is sent); a keyframe asked for.
    std::vector<page::Frame> m_frames;
    bool m_keyframeAsked = false;
    std::uint64_t m_frameBase = 0; // frames of earlier SpringBoards, so numbers only grow
    std::deque<nlohmann::json> m_traceTail;
    nlohmann::json m_state, m_pane;
    std::size_t m_watchers = 0;
    bool m_stopping = false;
    Child m_phone, m_settings;
    std::mutex m_sendMutex;
};

} // namespace ombrel::sim::live
