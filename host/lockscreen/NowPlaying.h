#pragma once
// The song the music player is playing while its controls show on the lock screen: the first song
// of the device's media library, or a fixed one when the library is missing, empty or unreadable.

#include <string>

namespace host {

struct NowPlaying {
    std::string title, artist, album;
};

NowPlaying nowPlayingSong();

inline constexpr const char* kFallbackTitle = "Morning Light";
inline constexpr const char* kFallbackArtist = "The Stand-Ins";
inline constexpr const char* kFallbackAlbum = "First Light";

} // namespace host
