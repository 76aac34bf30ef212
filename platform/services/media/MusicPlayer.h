#pragma once
// What the system music player was asked to play. The player has no speaker here: each "play"
// is told to one listener, which the simulated device installs to record it in its trace.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace media {

struct Playback {
    std::optional<std::string> playlist; // the queue was this playlist
    bool allSongs = false;               // the queue was a query's songs (the songs query)
    std::size_t songs = 0;               // songs in the queue
};

// One listener per process; empty for none.
using PlaybackListener = std::function<void(const Playback&)>;
void setPlaybackListener(PlaybackListener);

} // namespace media
