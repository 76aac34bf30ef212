/*
 * Replaces a device's whole address book or media library. The new file is built in a temporary
 * file of the same folder and renamed over the old one. The two writers fill the temporary through
 * a callback that answers an empty text or a reason. On any failure the temporary is removed and
 * the reason is answered.
 */
#include "sim/PhoneDatabases.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/services/media/MediaLibraryStore.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::sim {

namespace {

// Empty when no device root is set; replaceFile then answers "no device root".
std::string hostPathOf(const char* devicePath) { return foundation::hostPath(devicePath).value_or(""); }

// Builds the file in a fresh temporary file of the same folder with `fill`, then renames it over
// the old one. `fill` answers an empty text or why it failed.
std::string replaceFile(const std::string& hostPath, const std::function<std::string(const std::string&)>& fill)
{
    if (hostPath.empty())
        return "no device root";
    std::filesystem::path target(hostPath);
    if (!foundation::createDirectories(target.parent_path().string()))
        return "cannot make " + target.parent_path().string();
    // For a target F in folder D, the template is D/.F.XXXXXX. mkstemp rewrites the X's in place,
    // which is why the string's own buffer is passed.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "cannot make a file in " + target.parent_path().string();
    ::fchmod(fd, 0644); // as the other files of the device
    ::close(fd);
    // The descriptor is already closed, so the filler opens the temporary by path. An empty answer
    // means it succeeded.
    std::string why = fill(temporary);
    // The rename stays within one folder, so the new file takes the old one's name in a single
    // step.
    if (why.empty() && std::rename(temporary.c_str(), hostPath.c_str()) != 0)
        why = "cannot rename the new file over " + hostPath;
    // This covers both a failed fill and a failed rename, so no temporary is left behind in either
    // case.
    if (!why.empty())
        std::remove(temporary.c_str());
    return why;
}

} // namespace

std::string addressBookHostPath() { return hostPathOf(addressbook::kAddressBookPath); }
std::string mediaLibraryHostPath() { return hostPathOf(media::kMediaLibraryPath); }

std::string replaceAddressBook(const std::vector<DemoContact>& contacts)
{
    // Contacts are added in order, and a favourite is marked right after its person is added. The
    // first failure returns the writer's message without reaching commit.
    return replaceFile(addressBookHostPath(), [&](const std::string& path) -> std::string {
        auto writer = addressbook::AddressBookWriter::open(path);
        if (!writer)
            return "cannot write an address book at " + path;
        for (const DemoContact& c : contacts) {
            auto id = writer->addPerson(c.name, c.numbers, c.emails);
            if (!id || (c.favourite && !writer->addFavorite(*id)))
                return writer->errorMessage();
        }
        return writer->commit() ? std::string() : writer->errorMessage();
    });
}

std::string replaceMediaLibrary(const DemoLibrary& library)
{
    return replaceFile(mediaLibraryHostPath(), [&](const std::string& path) -> std::string {
        auto writer = media::MediaLibraryWriter::open(path);
        if (!writer)
            return "cannot write a media library at " + path;
        std::vector<std::int64_t> ids;
        // Songs are written first, and their ids are recorded in order. A playlist's song indexes
        // are positions in library.songs, so {0, 2} takes the first and third songs' ids; ids.at
        // throws on an index past the songs.
        for (const DemoSong& song : library.songs) {
            auto id = writer->addSong(song.title, song.artist, song.album);
            if (!id)
                return writer->errorMessage();
            ids.push_back(*id);
        }
        for (const DemoPlaylist& playlist : library.playlists) {
            std::vector<std::int64_t> songs;
            for (std::size_t index : playlist.songs)
                songs.push_back(ids.at(index));
            if (!writer->addPlaylist(playlist.name, songs))
                return writer->errorMessage();
        }
        // Only a successful commit yields an empty answer, letting replaceFile rename the file
        // into place.
        return writer->commit() ? std::string() : writer->errorMessage();
    });
}

} // namespace ombrel::sim
