#pragma once
// The media library file: songs and playlists in one SQLite database at kMediaLibraryPath. Schema
// (songs and playlists keep the library's order by their ids; a playlist's songs by position):
//
//   item            (item_pid INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL,
//                    artist TEXT NOT NULL DEFAULT '', album TEXT NOT NULL DEFAULT '')
//   container       (container_pid INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL)
//   container_items (container_pid INTEGER NOT NULL, position INTEGER NOT NULL,
//                    item_pid INTEGER NOT NULL, PRIMARY KEY (container_pid, position))

#include "platform/services/database/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media {

inline constexpr const char* kMediaLibraryPath = "/var/mobile/Media/iTunes_Control/iTunes/MediaLibrary.sqlitedb";

struct SongRecord {
    std::int64_t persistentID = 0;
    std::string title, artist, album;
};

struct PlaylistRecord {
    std::int64_t persistentID = 0;
    std::string name;
    std::vector<SongRecord> songs; // in the playlist's order; songs that are gone are left out
};

// Read-only, at one moment; nothing when the file is missing or cannot be read whole (empty,
// corrupt, another kind of database, locked by a writer).
std::optional<std::vector<SongRecord>> readSongs(const std::string& devicePath = kMediaLibraryPath);
std::optional<std::vector<PlaylistRecord>> readPlaylists(const std::string& devicePath = kMediaLibraryPath);

// Fills a library (the command's side), inside one transaction that commit() ends.
class MediaLibraryWriter {
public:
    static std::optional<MediaLibraryWriter> open(const std::string& hostPath);

    std::optional<std::int64_t> addSong(const std::string& title, const std::string& artist, const std::string& album);
    std::optional<std::int64_t> addPlaylist(const std::string& name, const std::vector<std::int64_t>& songs);
    // The ids of the library's first `count` songs, in order (fewer when it holds fewer).
    std::optional<std::vector<std::int64_t>> firstSongs(std::int64_t count);
    bool commit();
    std::string errorMessage() const { return m_db.errorMessage(); }

private:
    MediaLibraryWriter(services::Database db) : m_db(std::move(db)) { }
    services::Database m_db;
    std::optional<services::Statement> m_song, m_playlist, m_entry, m_first;
};

} // namespace media
