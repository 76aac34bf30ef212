/*
 * Implements the fake phone. Every member takes one mutex, records what the server under test asks
 * for, and answers with the frames, state and command answer the test has set. Emitted frames are
 * kept from the latest keyframe on, for currentFrames, and are also passed to each listener at
 * once. Command replies go out straight away unless their type is held until releaseAnswers.
 * requestKeyframe and watchers wake the condition variable that the wait functions block on, for
 * up to a minute.
 */
#include "tests/page/FakeBackend.h"

#include <chrono>

namespace ombrel::page_testing {

Frame makeFrame(std::uint64_t number, std::size_t bytes, int width, int height)
{
    // Byte i is (number + i) mod 256: frame 3 with 4 bytes holds 3, 4, 5, 6, so frames with
    // different numbers differ in content.
    std::string png(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        png[i] = static_cast<char>((number + i) & 0xff);
    Frame frame;
    frame.number = number;
    frame.width = width;
    frame.height = height;
    // A keyframe's rectangle covers the whole frame.
    frame.w = width;
    frame.h = height;
    // The bytes sit behind a shared pointer to const, so copies of a Frame share one buffer.
    frame.bytes = std::make_shared<const std::string>(std::move(png));
    return frame;
}

Frame makeChange(std::uint64_t number, std::uint64_t base, std::size_t bytes)
{
    // Uses makeFrame's default 640 by 1136 size. width and height keep that full size, while the
    // rectangle below narrows to 10 by 20 at (5, 6).
    Frame frame = makeFrame(number, bytes);
    frame.base = base;
    frame.x = 5;
    frame.y = 6;
    frame.w = 10;
    frame.h = 20;
    frame.format = ombrel::sim::page::FrameFormat::Rgba;
    return frame;
}

void FakeBackend::command(const nlohmann::json& message, Reply reply)
{
    nlohmann::json answer;
    {
        std::lock_guard lock(m_mutex);
        // The command is recorded even when its answer is held.
        m_commands.push_back(message);
        answer = m_answer;
        // An empty held type holds nothing. A message without a "type" field counts as "" and so
        // never matches a held type.
        if (!m_heldType.empty() && message.value("type", "") == m_heldType) {
            m_held.emplace_back(std::move(reply), std::move(answer));
            return;
        }
    }
    // The reply runs outside the lock, so a reply that calls back into this backend cannot
    // deadlock on the non-recursive mutex.
    reply(std::move(answer));
}

void FakeBackend::holdAnswers(std::string type)
{
    std::lock_guard lock(m_mutex);
    m_heldType = std::move(type);
}

void FakeBackend::releaseAnswers()
{
    std::vector<std::pair<Reply, nlohmann::json>> held;
    {
        std::lock_guard lock(m_mutex);
        // The swap happens under the lock, but the replies run outside it. Clearing the type makes
        // later commands answer at once.
        held.swap(m_held);
        m_heldType.clear();
    }
    for (auto& [reply, answer] : held)
        reply(std::move(answer));
}

int FakeBackend::listen(FrameListener frames, MessageListener messages)
{
    std::lock_guard lock(m_mutex);
    m_listeners[m_nextId] = {std::move(frames), std::move(messages)};
    // Ids start at 1 and only grow, so an id is never reused.
    return m_nextId++;
}

void FakeBackend::unlisten(int id)
{
    std::lock_guard lock(m_mutex);
    m_listeners.erase(id);
}

std::vector<Frame> FakeBackend::currentFrames()
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void FakeBackend::requestKeyframe()
{
    std::lock_guard lock(m_mutex);
    ++m_keyframeRequests;
    m_changed.notify_all();
}

void FakeBackend::frameDrawn(std::uint32_t number)
{
    std::lock_guard lock(m_mutex);
    m_framesDrawn.push_back(number);
}

std::vector<std::uint32_t> FakeBackend::framesDrawn()
{
    std::lock_guard lock(m_mutex);
    return m_framesDrawn;
}

std::size_t FakeBackend::keyframeRequests()
{
    std::lock_guard lock(m_mutex);
    return m_keyframeRequests;
}

std::vector<nlohmann::json> FakeBackend::currentState()
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void FakeBackend::watchers(std::size_t count)
{
    std::lock_guard lock(m_mutex);
    m_watcherCounts.push_back(count);
    m_changed.notify_all();
}

void FakeBackend::emitFrame(const Frame& frame)
{
    std::lock_guard lock(m_mutex);
    if (frame.key())
        m_frames.clear();
    m_frames.push_back(frame);
    // Listeners run under the lock. A listener that calls any member of this backend would
    // deadlock.
    for (auto& [id, listeners] : m_listeners)
        listeners.first(frame);
}

void FakeBackend::emitMessage(const nlohmann::json& message)
{
    std::lock_guard lock(m_mutex);
    for (auto& [id, listeners] : m_listeners)
        listeners.second(message);
}

void FakeBackend::setState(std::vector<nlohmann::json> state)
{
    std::lock_guard lock(m_mutex);
    m_state = std::move(state);
}

void FakeBackend::setAnswer(nlohmann::json answer)
{
    std::lock_guard lock(m_mutex);
    m_answer = std::move(answer);
}

std::vector<nlohmann::json> FakeBackend::commands()
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

std::vector<std::size_t> FakeBackend::watcherCounts()
{
    std::lock_guard lock(m_mutex);
    return m_watcherCounts;
}

std::size_t FakeBackend::listenerCount()
{
    std::lock_guard lock(m_mutex);
    return m_listeners.size();
}

bool FakeBackend::waitForWatchers(std::size_t count)
{
    // Only the newest count counts: an earlier count equal to `count` does not end the wait.
    return waitForCounts([count](const auto& counts) { return !counts.empty() && counts.back() == count; });
}

bool FakeBackend::waitForKeyframeRequests(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // On timeout, wait_for returns the predicate's value, so the result is false only if the count
    // was never reached.
    return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_keyframeRequests >= count; });
}

bool FakeBackend::waitForCounts(const std::function<bool(const std::vector<std::size_t>&)>& done)
{
    std::unique_lock lock(m_mutex);
    // `done` runs with the mutex held and must not call back into the backend.
    return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return done(m_watcherCounts); });
}

} // namespace ombrel::page_testing
