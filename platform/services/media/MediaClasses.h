#pragma once
// The media library and the system music player as the phone's programs reach them, by class name
// through the runtime:
//
//   "MPMediaQuery" (NSObject)
//     class "playlistsQuery", "songsQuery"  runtime::Object*()  a new query (autoreleased)
//     "collections"  std::vector<runtime::Ref<runtime::Object>>()  the playlists query: the
//                    playlists ("MPMediaPlaylist") in library order; the songs query: one
//                    collection per song
//     "items"        std::vector<runtime::Ref<runtime::Object>>()  every song ("MPMediaItem")
//   "MPMediaItemCollection" (NSObject)
//     "items"        std::vector<runtime::Ref<runtime::Object>>()
//     "count"        std::int64_t()
//     "valueForProperty:"  foundation::Value(std::string)  nothing for a plain collection
//   "MPMediaPlaylist" (MPMediaItemCollection)
//     "valueForProperty:"  "name" (string), "persistentID" (integer); else nothing
//   "MPMediaItem" (NSObject)
//     "valueForProperty:"  "title", "artist", "albumTitle" (strings), "persistentID" (integer)
//   "MPMusicPlayerController" (NSObject)
//     class "iPodMusicPlayer"  runtime::Object*()  the one system-wide player, as long as the process
//     "setQueueWithItemCollection:"  void(runtime::Object*)
//     "setQueueWithQuery:"           void(runtime::Object*)   all songs the query matches
//     "play"                         void()
//     "playbackState"                std::int32_t()  0 stopped, 1 playing
//
// Queries read the library file (kMediaLibraryPath in the device root) afresh at each
// "collections" or "items", read-only; a library that cannot be read has no songs and no playlists.

#include <functional>
#include <string_view>

namespace media {

// Registers the classes the filter wants (all when it is empty); registering twice does nothing
// more.
void registerMediaClasses(const std::function<bool(std::string_view className)>& wanted = {});

} // namespace media
