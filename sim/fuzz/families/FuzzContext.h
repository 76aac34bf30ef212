#pragma once
// What the families of a sequence share: its random stream, the finger, the lines planned ahead,
// and the few facts one family leaves for another.
//
//   field           written by                        read by
//   down, finger    every touch line (touch())        touches, panels, notes, notifications, ...
//   gesturesBound   quick actions (open), settings    quick actions (how often header gestures come)
//   socialGesture   social sheets (open)              social sheets (taps on the header)
//   settingsVisit   Settings application (open)       Settings application
//   gesture         touches                           touches (the thumb's gesture in progress)

#include "host/Device.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>

namespace ombrel::sim {

struct FuzzPoint {
    double x = 0, y = 0;
};

// Tags of the lock view's subviews the touches aim at.
inline constexpr std::int32_t kCameraButtonTag = 1, kUnlockButtonTag = 2, kFolderTag = 4, kThumbViewTag = 400, kRowAppTag = 500,
                              kFolderAppTag = 600;
inline constexpr double kFrameTime = 1.0 / 60;

class FuzzContext {
public:
    FuzzContext(std::uint64_t seed, std::optional<std::string> passcode, bool fixedSettings);

    const std::uint64_t seed;
    const std::optional<std::string> passcode;
    const bool fixedSettings;
    std::mt19937_64 random; // the main stream: every family draws from it in turn

    bool down = false;
    FuzzPoint finger;
    bool gesturesBound = false;
    bool socialGesture = false;
    bool settingsVisit = false;
    struct Gesture {
        struct Leg {
            std::int32_t tag; // 0: a random point
            int moves;
        };
        std::deque<Leg> legs;
        int movesDone = 0;
        FuzzPoint legFrom;
        bool active = false;
        bool pauseNext = false;
    } gesture;

    // The family making lines now: what it queues is counted as its own.
    std::size_t family = 0;
    void queue(std::string line);
    // The next line planned ahead, with its family in `family`.
    std::optional<std::string> takeQueued();
    bool anyQueued() const { return !m_queued.empty(); }

    double uniform(double from, double to);
    bool chance(double p);
    std::size_t pick(std::size_t n);

    // A touch line at a point (kept finite), the finger following it.
    std::string touch(const char* verb, FuzzPoint);
    FuzzPoint randomPoint(const host::Device&);
    FuzzPoint targetPoint(const host::Device&, std::int32_t tag);

private:
    std::deque<std::pair<std::string, std::size_t>> m_queued;
};

// The text of a number in a scenario line, short (lines are played as read back from their text).
std::string numberText(double);

} // namespace ombrel::sim
