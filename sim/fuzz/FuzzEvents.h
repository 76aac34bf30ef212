#pragma once
// The fuzzer's alphabet at work: random scenario lines made one at a time from what the device
// shows (the lock view's icons, the keypad, the camera, panels, sheets, the notification list), so
// a sequence is a scenario `ombrel run` replays. The lines come from the families of
// families/FuzzFamilies.cpp (touches, waits, panels, quick actions, notes, settings, ...; each says
// what it makes, how often, and from what); `EventGenerator` runs them on one stream and says
// which family made each line.

#include "host/Device.h"
#include "sim/fuzz/families/FuzzContext.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace ombrel::sim {

class EventGenerator {
public:
    // `fixedSettings`: the sequence changes no setting (no `set`, `setraw`, `garbage-settings`,
    // panel, gesture or policy choices, no Settings application), so what it reaches is what the
    // phone's settings offer (`ombrel fuzz --settings`).
    EventGenerator(std::uint64_t seed, std::optional<std::string> passcode, bool fixedSettings = false);

    // The next line for the device as it is now.
    std::string next(const host::Device&);
    // The family that made the line `next` answered last.
    const char* lastFamily() const;

    using Point = FuzzPoint;

private:
    FuzzContext m_context;
};

// The end of every sequence, one line at a time: the finger lifted, a second's rest, the settled
// check, the unlockable check (lock, unlock as a person would), lock and the relocked check.
// Nothing once done.
class SequenceEnding {
public:
    // `finger`: where the finger is down after the lines so far; nothing when it is up.
    std::optional<std::string> next(std::optional<EventGenerator::Point> finger);

private:
    bool m_started = false;
    std::deque<std::string> m_queue;
};

} // namespace ombrel::sim
