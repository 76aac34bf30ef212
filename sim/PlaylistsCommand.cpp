/*
 * Runs `ombrel playlists`. For add, it checks the name and song count before anything is touched.
 * It then selects the device root and either adds a playlist or lists playlists. Add opens the
 * library in place with MediaLibraryWriter, adds any missing songs, adds the playlist and commits
 * once at the end. List only reads playlists and songs and prints them as text or JSON.
 */
#include "sim/PlaylistsCommand.h"

#include "platform/foundation/FileManager.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "sim/PhoneDataInput.h"
#include "sim/PhoneDatabases.h"
#include "sim/RootFolder.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ombrel::sim {

namespace {

// The playlist takes the library's first songs; when the library holds fewer, new songs ("Track
// N") are added to it first.
int add(const PlaylistsOptions& options, std::ostream& out, std::ostream& err)
{
    // Add edits the existing library through the writer in place, unlike replaceMediaLibrary,
    // which rebuilds it.
    std::string path = mediaLibraryHostPath();
    if (!foundation::createDirectories(std::filesystem::path(path).parent_path().string())) {
        err << "ombrel playlists: cannot make the folder of " << media::kMediaLibraryPath << '\n';
        return 1;
    }
    auto writer = media::MediaLibraryWriter::open(path);
    if (!writer) {
        err << "ombrel playlists: cannot write the media library " << path << " (not a media library?)\n";
        return 1;
    }
    auto songs = writer->firstSongs(options.songs);
    bool ok = bool(songs);
    // Numbering continues after the songs found. With 3 songs found and --songs 5, "Track 4" and
    // "Track 5" are added. When firstSongs failed, ok is false and the loop never runs.
    for (std::int64_t n = songs ? std::int64_t(songs->size()) + 1 : 0; ok && n <= options.songs; ++n) {
        auto id = writer->addSong("Track " + std::to_string(n), "Unknown Artist", "Unknown Album");
        ok = bool(id);
        if (id)
            songs->push_back(*id);
    }
    // The playlist is added only if every song was. Otherwise id stays empty and the writer's
    // message is reported.
    std::optional<std::int64_t> id = ok ? writer->addPlaylist(options.name, *songs) : std::nullopt;
    if (!id || !writer->commit()) {
        err << "ombrel playlists: could not add to the media library: " << writer->errorMessage() << '\n';
        return 1;
    }
    // The count printed is the requested one, which the loop above has made the playlist hold.
    out << "added #" << *id << ' ' << options.name << " (" << options.songs << (options.songs == 1 ? " song)\n" : " songs)\n");
    return 0;
}

int list(bool json, std::ostream& out, std::ostream& err)
{
    std::vector<media::PlaylistRecord> playlists;
    std::size_t songCount = 0;
    // A missing library is not an error: it lists no playlists and zero songs.
    if (foundation::fileExists(mediaLibraryHostPath())) {
        auto readPlaylists = media::readPlaylists();
        auto readSongs = media::readSongs();
        // Both reads must succeed, and either failing gives status 1.
        if (!readPlaylists || !readSongs) {
            err << "ombrel playlists: cannot read the media library " << mediaLibraryHostPath()
                << " (damaged, or held by a writer); the phone shows no playlists\n";
            return 1;
        }
        playlists = std::move(*readPlaylists);
        songCount = readSongs->size();
    }
    if (json) {
        // For example {"playlists": [{"persistentID": …, "name": …, "songs": [titles]}], "songs":
        // 12}.
        nlohmann::ordered_json doc = { { "playlists", nlohmann::ordered_json::array() }, { "songs", songCount } };
        for (const auto& p : playlists) {
            nlohmann::ordered_json titles = nlohmann::ordered_json::array();
            for (const auto& song : p.songs)
                titles.push_back(song.title);
            doc["playlists"].push_back({ { "persistentID", p.persistentID }, { "name", p.name }, { "songs", titles } });
        }
        out << doc.dump(2) << '\n';
        return 0;
    }
    for (const auto& p : playlists)
        out << '#' << p.persistentID << ' ' << p.name << " (" << p.songs.size() << (p.songs.size() == 1 ? " song)\n" : " songs)\n");
    // For example "1 playlist, 12 songs in the library".
    out << playlists.size() << (playlists.size() == 1 ? " playlist, " : " playlists, ") << songCount
        << (songCount == 1 ? " song in the library\n" : " songs in the library\n");
    return 0;
}

} // namespace

int runPlaylists(const PlaylistsOptions& options, std::ostream& out, std::ostream& err)
{
    // Checked before the device is touched: a refused request changes nothing.
    if (options.verb == "add") {
        // The request is validated before useDeviceRoot, so a refusal leaves the device and the
        // current root setting alone.
        if (auto problem = nameProblem(options.name)) {
            err << "ombrel playlists: " << *problem << "; nothing was added\n";
            return 2;
        }
        // --songs runs from 0 to kMostSongsPerPlaylist; 0 makes an empty playlist.
        if (options.songs < 0 || options.songs > kMostSongsPerPlaylist) {
            err << "ombrel playlists: --songs is 0 to " << kMostSongsPerPlaylist << "; nothing was added\n";
            return 2;
        }
    }
    // Every verb needs a device root, so an unknown verb is reported only after the root has been
    // accepted.
    if (!useDeviceRoot(options.root, "playlists", err))
        return 2;
    if (options.verb == "add")
        return add(options, out, err);
    if (options.verb == "list")
        return list(options.json, out, err);
    err << "ombrel playlists: unknown verb " << options.verb << '\n';
    return 2;
}

} // namespace ombrel::sim
