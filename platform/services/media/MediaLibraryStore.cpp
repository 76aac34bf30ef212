/*
 * Reads and fills the media library file through services::Database. Each read opens the file
 * read-only anew: readSongs lists songs by id, and readPlaylists reads containers and their
 * entries inside one read transaction and joins entries to songs in memory. MediaLibraryWriter
 * creates the schema if needed, holds one BEGIN IMMEDIATE transaction from open to commit, and
 * reuses four prepared statements, which commit finalizes before COMMIT.
 */
#include "platform/services/media/MediaLibraryStore.h"

#include <unordered_map>

namespace media {

using services::Database;
using Step = services::Statement::Step;

namespace {

// Run on every writer open; IF NOT EXISTS lets a filled library be reopened without error.
// container_items declares no foreign keys, so readers skip entries whose container or song is not
// found.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS item (item_pid INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL,
    artist TEXT NOT NULL DEFAULT '', album TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS container (container_pid INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS container_items (container_pid INTEGER NOT NULL, position INTEGER NOT NULL,
    item_pid INTEGER NOT NULL, PRIMARY KEY (container_pid, position));
)sql";

// Steps to the end; any Error, including a read interrupted by the connection's work budget, gives
// nothing rather than a partial list.
std::optional<std::vector<SongRecord>> songsOf(Database& db)
{
    auto songs = db.prepare("SELECT item_pid, title, artist, album FROM item ORDER BY item_pid");
    if (!songs)
        return std::nullopt;
    std::vector<SongRecord> out;
    Step step;
    while ((step = songs->step()) == Step::Row)
        out.push_back({ songs->integer(0), songs->text(1), songs->text(2), songs->text(3) });
    if (step != Step::Done)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::vector<SongRecord>> readSongs(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    return songsOf(*db);
}

std::optional<std::vector<PlaylistRecord>> readPlaylists(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    // One transaction makes the three selects see the same state of the file, so entries and songs
    // match the containers read.
    services::ReadTransaction moment(*db);
    auto playlists = db->prepare("SELECT container_pid, name FROM container ORDER BY container_pid");
    auto entries = db->prepare("SELECT container_pid, item_pid FROM container_items ORDER BY container_pid, position");
    // Checked only after every prepare; when BEGIN failed, the transaction's destructor runs no
    // COMMIT.
    if (!moment.isOpen() || !playlists || !entries)
        return std::nullopt;
    auto songs = songsOf(*db);
    if (!songs)
        return std::nullopt;
    // Pointers into songs stay valid because the vector is not changed after this.
    std::unordered_map<std::int64_t, const SongRecord*> byID;
    for (const SongRecord& song : *songs)
        byID.emplace(song.persistentID, &song);

    std::vector<PlaylistRecord> out;
    std::unordered_map<std::int64_t, std::size_t> index;
    Step step;
    while ((step = playlists->step()) == Step::Row) {
        // Maps a container id to its index in out, so entries attach in one pass: containers 4 and
        // 9 give {4: 0, 9: 1}, and an entry (9, 17) appends song 17 to out[1].
        index.emplace(playlists->integer(0), out.size());
        out.push_back({ playlists->integer(0), playlists->text(1), {} });
    }
    if (step != Step::Done)
        return std::nullopt;
    // Entries arrive ordered by container and position, so each playlist keeps its order; an entry
    // naming a missing container or song is dropped.
    while ((step = entries->step()) == Step::Row) {
        auto playlist = index.find(entries->integer(0));
        auto song = byID.find(entries->integer(1));
        if (playlist != index.end() && song != byID.end())
            out[playlist->second].songs.push_back(*song->second);
    }
    if (step != Step::Done)
        return std::nullopt;
    return out;
}

std::optional<MediaLibraryWriter> MediaLibraryWriter::open(const std::string& hostPath)
{
    auto db = Database::openForWriting(hostPath);
    // BEGIN IMMEDIATE takes the write lock now, waiting up to the busy timeout, so every add lands
    // in one transaction; on failure the connection closes with the optional.
    if (!db || !db->execute(kSchema) || !db->execute("BEGIN IMMEDIATE"))
        return std::nullopt;
    MediaLibraryWriter writer(std::move(*db));
    // Prepared only after the move, on the connection the writer owns.
    writer.m_song = writer.m_db.prepare("INSERT INTO item (title, artist, album) VALUES (?1, ?2, ?3)");
    writer.m_playlist = writer.m_db.prepare("INSERT INTO container (name) VALUES (?1)");
    writer.m_entry = writer.m_db.prepare("INSERT INTO container_items (container_pid, position, item_pid) VALUES (?1, ?2, ?3)");
    writer.m_first = writer.m_db.prepare("SELECT item_pid FROM item ORDER BY item_pid LIMIT ?1");
    if (!writer.m_song || !writer.m_playlist || !writer.m_entry || !writer.m_first)
        return std::nullopt;
    return writer;
}

std::optional<std::int64_t> MediaLibraryWriter::addSong(const std::string& title, const std::string& artist, const std::string& album)
{
    // Resetting first clears the previous call's bindings and step state.
    m_song->reset();
    if (!m_song->bind(1, title) || !m_song->bind(2, artist) || !m_song->bind(3, album) || m_song->step() != Step::Done)
        return std::nullopt;
    // The new row's item_pid; AUTOINCREMENT does not reuse an id once taken.
    return m_db.lastInsertRowID();
}

std::optional<std::int64_t> MediaLibraryWriter::addPlaylist(const std::string& name, const std::vector<std::int64_t>& songs)
{
    m_playlist->reset();
    if (!m_playlist->bind(1, name) || m_playlist->step() != Step::Done)
        return std::nullopt;
    std::int64_t id = m_db.lastInsertRowID();
    // Positions count from 0 in the order given; song ids are not checked against item, and a
    // failure part-way leaves earlier entries in the open transaction.
    std::int64_t position = 0;
    for (std::int64_t song : songs) {
        m_entry->reset();
        if (!m_entry->bind(1, id) || !m_entry->bind(2, position++) || !m_entry->bind(3, song) || m_entry->step() != Step::Done)
            return std::nullopt;
    }
    return id;
}

std::optional<std::vector<std::int64_t>> MediaLibraryWriter::firstSongs(std::int64_t count)
{
    m_first->reset();
    // A count of 0 gives no ids; in SQLite a negative LIMIT means no limit.
    if (!m_first->bind(1, count))
        return std::nullopt;
    std::vector<std::int64_t> out;
    Step step;
    while ((step = m_first->step()) == Step::Row)
        out.push_back(m_first->integer(0));
    if (step != Step::Done)
        return std::nullopt;
    // Resetting after the read ends the statement, so it holds no read between calls.
    m_first->reset();
    return out;
}

bool MediaLibraryWriter::commit()
{
    // Statements are finalized before COMMIT; afterwards the add methods must not be called, as
    // their statements are gone.
    m_song.reset();
    m_playlist.reset();
    m_entry.reset();
    m_first.reset();
    return m_db.execute("COMMIT");
}

} // namespace media
