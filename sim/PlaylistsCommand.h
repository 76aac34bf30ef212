#pragma once
// `ombrel playlists`: adds playlists to a device's media library and lists them as the phone reads
// them.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ombrel::sim {

struct PlaylistsOptions {
    std::string root;       // empty means the default device root
    std::string verb;       // add, list
    std::string name;       // add
    std::int64_t songs = 5; // add: how many songs the playlist holds
    bool json = false;      // list
};

inline constexpr std::int64_t kMostSongsPerPlaylist = 10000;

// Answers the exit status: 0 done, 1 the media library could not be read or written, 2 a bad
// request (an empty name, a song count out of range, not a device root), which leaves the file
// untouched.
int runPlaylists(const PlaylistsOptions&, std::ostream& out, std::ostream& err);

} // namespace ombrel::sim
