#pragma once
// A phone for the page server's tests: records the commands and watcher counts it is given, and
// emits frames and messages as the real one would, from whatever thread the test likes.

#include "sim/page/Backend.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <mutex>

namespace ombrel::page_testing {

using ombrel::sim::page::Frame;

// A keyframe whose "PNG" is `bytes` bytes of a pattern naming the frame (the server never decodes).
Frame makeFrame(std::uint64_t number, std::size_t bytes = 64, int width = 640, int height = 1136);
// A change to frame `base`: a 10 by 20 pixel rectangle at (5, 6), plain RGBA.
Frame makeChange(std::uint64_t number, std::uint64_t base, std::size_t bytes = 32);

class FakeBackend : public ombrel::sim::page::Backend {
public:
    // Answers at once, on the calling thread, unless answers to that type are held.
    void command(const nlohmann::json& message, Reply reply) override;
    int listen(FrameListener frames, MessageListener messages) override;
    void unlisten(int id) override;
    std::vector<Frame> currentFrames() override;
    void requestKeyframe() override;
    void frameDrawn(std::uint32_t number) override;
    std::vector<nlohmann::json> currentState() override;
    void watchers(std::size_t count) override;

    // The test's side. Emitting holds the lock while the listeners run, as unlisten promises. The
    // frames a newcomer gets are the last keyframe emitted and the frames emitted since.
    void emitFrame(const Frame& frame);
    void emitMessage(const nlohmann::json& message);
    void setState(std::vector<nlohmann::json> state);
    void setAnswer(nlohmann::json answer);
    // Commands of `type` wait for their answers until releaseAnswers, which gives them from the
    // test's thread (as a slow phone would, from its own).
    void holdAnswers(std::string type);
    void releaseAnswers();

    std::vector<nlohmann::json> commands();
    std::vector<std::size_t> watcherCounts();
    std::size_t keyframeRequests();
    std::vector<std::uint32_t> framesDrawn();
    std::size_t listenerCount();
    // Until the newest watcher count is `count`; false after a minute (against hangs, not timing).
    bool waitForWatchers(std::size_t count);
    // Until at least `count` keyframes were asked for; false after a minute.
    bool waitForKeyframeRequests(std::size_t count);
    // Until the counts so far satisfy `done`; false after a minute.
    bool waitForCounts(const std::function<bool(const std::vector<std::size_t>&)>& done);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, std::pair<FrameListener, MessageListener>> m_listeners;
    int m_nextId = 1;
    std::vector<Frame> m_frames;
    std::size_t m_keyframeRequests = 0;
    std::vector<std::uint32_t> m_framesDrawn;
    std::vector<nlohmann::json> m_state;
    nlohmann::json m_answer = {{"ok", true}};
    std::vector<nlohmann::json> m_commands;
    std::string m_heldType;
    std::vector<std::pair<Reply, nlohmann::json>> m_held;
    std::vector<std::size_t> m_watcherCounts;
};

} // namespace ombrel::page_testing
