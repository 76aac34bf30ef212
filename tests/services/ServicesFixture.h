#pragma once
// A device root in a temporary folder with the address book and media library frameworks
// registered, and helpers that fill and inspect their files.

#include "platform/runtime/AutoreleasePool.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/addressbook/AddressBookClasses.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/services/media/MediaClasses.h"
#include "platform/services/media/MediaLibraryStore.h"
#include "platform/foundation/DeviceRoot.h"
#include "tests/support/Files.h"
#include "tests/support/SqliteHolder.h"
#include "tests/support/TempDeviceRoot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace ombrel::testing {

struct Contact {
    std::string name;
    std::vector<std::string> numbers, emails;
    bool favourite = false;
};

// Runs fixed SQL on a file with a connection of its own, as another program would.
inline void sql(const std::string& hostPath, const char* text)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(hostPath.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addressbook::registerAddressBookClasses();
        media::registerMediaClasses();
        std::filesystem::create_directories(std::filesystem::path(bookPath()).parent_path());
        std::filesystem::create_directories(std::filesystem::path(libraryPath()).parent_path());
    }

    std::string bookPath() const { return *foundation::hostPath(addressbook::kAddressBookPath); }
    std::string libraryPath() const { return *foundation::hostPath(media::kMediaLibraryPath); }

    // Record numbers of the people written, in order.
    std::vector<std::int32_t> writeBook(const std::vector<Contact>& contacts)
    {
        std::vector<std::int32_t> ids;
        auto writer = addressbook::AddressBookWriter::open(bookPath());
        EXPECT_TRUE(writer);
        if (!writer)
            return ids;
        for (const Contact& c : contacts) {
            auto id = writer->addPerson(c.name, c.numbers, c.emails);
            EXPECT_TRUE(id);
            ids.push_back(id.value_or(0));
            if (c.favourite && id) {
                EXPECT_TRUE(writer->addFavorite(*id));
            }
        }
        EXPECT_TRUE(writer->commit());
        return ids;
    }

    // Playlists by name, each with its number of songs (taken from a pool of that many songs).
    void writeLibrary(const std::vector<std::pair<std::string, int>>& playlists, int songs)
    {
        auto writer = media::MediaLibraryWriter::open(libraryPath());
        ASSERT_TRUE(writer);
        for (int i = 1; i <= songs; ++i)
            ASSERT_TRUE(writer->addSong("Song " + std::to_string(i), "Artist", "Album"));
        for (const auto& [name, count] : playlists) {
            auto ids = writer->firstSongs(count);
            ASSERT_TRUE(ids);
            ASSERT_TRUE(writer->addPlaylist(name, *ids));
        }
        ASSERT_TRUE(writer->commit());
    }

    static runtime::Object* cls(const char* name) { return runtime::lookUpClass(name); }

    ombrel::testing::TempDeviceRoot m_root;
    runtime::AutoreleasePool m_pool; // for the queries the classes hand out
};

// What a file looks like from outside: its bytes and its modification time; and the names in its
// folder (a reader must not leave a journal behind either).
struct FileState {
    std::optional<std::string> bytes;
    std::int64_t mtimeNanoseconds = -1;
    std::vector<std::string> folder;
    bool operator==(const FileState&) const = default;
};

inline FileState fileState(const std::string& hostPath)
{
    FileState s;
    s.bytes = fileBytes(hostPath);
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) == 0)
        s.mtimeNanoseconds = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(hostPath).parent_path(), error))
        s.folder.push_back(entry.path().filename().string());
    std::sort(s.folder.begin(), s.folder.end());
    return s;
}

// Bytes that look like nothing: a file damaged past recognition.
inline std::string garbage(std::size_t n)
{
    std::string bytes(n, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

// A second connection holding the file in an open write transaction: Holder (SqliteHolder.h).
} // namespace ombrel::testing
