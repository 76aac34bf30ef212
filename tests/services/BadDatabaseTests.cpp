// Bad database files: missing, empty, garbage, another schema, hostile, held by another writer, or
// a link out of the device root.
// Every reader answers empty lists, nothing crashes, and reading changes no file.

#include "tests/services/ServicesFixture.h"

#include <functional>

namespace ombrel::testing {
namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// Each kind is set up in withDamage; SymbolicLink and HeldExclusively start from a good file made
// by the fill callback.
enum class Damage { Missing, Empty, Garbage, GarbageAfterHeader, OtherSchema, LoopingView, HeldExclusively, SymbolicLink };

struct DamageCase {
    const char* name;
    Damage damage;
};

const DamageCase kDamages[] = {
    { "missing", Damage::Missing },
    { "empty", Damage::Empty },
    { "garbage", Damage::Garbage },
    { "garbage after a valid header", Damage::GarbageAfterHeader },
    { "another schema", Damage::OtherSchema },
    { "a view that never ends", Damage::LoopingView },
    { "held by another writer", Damage::HeldExclusively },
    { "a symbolic link to a good file elsewhere", Damage::SymbolicLink },
};

class BadDatabaseTest : public ServicesTest {
protected:
    // Damages the file at hostPath (first filled by fill()), runs the reads with the damage in
    // place, and checks that they changed nothing.
    void withDamage(Damage damage, const std::string& hostPath, const std::function<void()>& fill,
        const char* tables, const std::function<void()>& reads)
    {
        // The other connection lives until withDamage returns, so its lock is held through the
        // reads and the check after them.
        std::unique_ptr<Holder> holder;
        switch (damage) {
        case Damage::Missing:
            // Nothing is written; each test removes the file before every case.
            break;
        case Damage::Empty:
            writeBytes(hostPath, "");
            break;
        case Damage::Garbage:
            writeBytes(hostPath, garbage(8192));
            break;
        case Damage::GarbageAfterHeader: {
            fill();
            std::string bytes = *fileBytes(hostPath);
            // Keeps the first 100 bytes, the SQLite header, and overwrites the rest to the end of
            // the file with noise of the same length.
            std::string noise = garbage(bytes.size() - 100);
            bytes.replace(100, noise.size(), noise);
            writeBytes(hostPath, bytes);
            break;
        }
        case Damage::OtherSchema:
            // Makes a valid database whose only table is unrelated to what the readers ask for.
            sql(hostPath, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('hi');");
            break;
        case Damage::LoopingView:
            // The caller's schema, with views whose recursion never stops, so a reader that steps
            // through every row would never finish.
            sql(hostPath, tables);
            break;
        case Damage::HeldExclusively:
            fill();
            // The other connection takes an exclusive lock and makes a change it does not commit,
            // so readers cannot get the file.
            holder = std::make_unique<Holder>(hostPath, "BEGIN EXCLUSIVE; DELETE FROM sqlite_sequence;");
            break;
        case Damage::SymbolicLink: {
            // Nothing is read from outside the device root, even through a link.
            fill();
            std::string elsewhere = hostPath + ".elsewhere";
            // The good file moves aside and a link to it takes its place, so content is there only
            // through the link.
            std::filesystem::rename(hostPath, elsewhere);
            std::filesystem::create_symlink(elsewhere, hostPath);
            break;
        }
        }
        // Taken after the damage and before the reads, so only what the reads do is checked.
        FileState before = fileState(hostPath);
        reads();
        EXPECT_EQ(fileState(hostPath), before);
    }
};

TEST_F(BadDatabaseTest, AddressBook)
{
    // ABPerson and ABFavorite are endless views while ABMultiValue is an ordinary table, so the
    // readers reach the loops through the expected names.
    const char* looping = "CREATE VIEW ABPerson AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                          "SELECT x AS ROWID, 'Loop' AS DisplayName FROM n;"
                          "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id, property, value);"
                          "CREATE VIEW ABFavorite AS SELECT x AS ordering, x AS record_id FROM "
                          "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n);";
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(bookPath());
        // Clears the last case's file and its moved target, so every case starts with no file and
        // Missing really has none.
        std::filesystem::remove(bookPath() + ".elsewhere");
        withDamage(c.damage, bookPath(), [&] { writeBook({ { "Anna", { "555" }, {}, true } }); }, looping, [&] {
            // The plain readers answer no result at all, while the runtime classes answer empty
            // lists.
            EXPECT_FALSE(addressbook::readPeople());
            EXPECT_FALSE(addressbook::readFavorites());
            EXPECT_TRUE(runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople")).empty());
            Object* manager = runtime::send<Object*>(cls("ABFavoritesListManager"), Sel("sharedInstance"));
            EXPECT_TRUE(runtime::send<std::vector<Ref<Object>>>(manager, Sel("entries")).empty());
        });
    }
}

TEST_F(BadDatabaseTest, MediaLibrary)
{
    const char* looping = "CREATE VIEW item AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                          "SELECT x AS item_pid, 'Loop' AS title, '' AS artist, '' AS album FROM n;"
                          "CREATE TABLE container (container_pid INTEGER PRIMARY KEY, name);"
                          "CREATE TABLE container_items (container_pid, position, item_pid);";
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(libraryPath());
        std::filesystem::remove(libraryPath() + ".elsewhere");
        // The fill makes a library with one playlist, Calm.
        withDamage(c.damage, libraryPath(), [&] { writeLibrary({ { "Calm", 2 } }, 2); }, looping, [&] {
            EXPECT_FALSE(media::readPlaylists());
            EXPECT_FALSE(media::readSongs());
            runtime::Class* query = runtime::lookUpClass("MPMediaQuery");
            // Both kinds of query must give empty collections and items.
            for (const char* q : { "playlistsQuery", "songsQuery" }) {
                Object* made = runtime::send<Object*>(query, Sel(q));
                EXPECT_TRUE(runtime::send<std::vector<Ref<Object>>>(made, Sel("collections")).empty()) << q;
                EXPECT_TRUE(runtime::send<std::vector<Ref<Object>>>(made, Sel("items")).empty()) << q;
            }
        });
    }
}

// A writer that has begun but not yet taken the file for itself leaves readers the last committed
// content, whole.
TEST_F(BadDatabaseTest, AnOpenWriteTransactionLeavesTheCommittedContent)
{
    writeBook({ { "Anna", { "555" }, {}, true } });
    writeLibrary({ { "Calm", 2 } }, 2);
    // Each holder starts a write transaction and inserts a row it does not commit, holding it open
    // through the reads below.
    Holder book(bookPath(), "BEGIN IMMEDIATE; INSERT INTO ABPerson (DisplayName) VALUES ('Uncommitted');");
    Holder library(libraryPath(), "BEGIN IMMEDIATE; INSERT INTO container (name) VALUES ('Uncommitted');");
    FileState bookBefore = fileState(bookPath()), libraryBefore = fileState(libraryPath());
    auto people = addressbook::readPeople();
    ASSERT_TRUE(people);
    // Only the committed person is read: the uncommitted one is not seen.
    ASSERT_EQ(people->size(), 1u);
    EXPECT_EQ((*people)[0].phoneNumbers, std::vector<std::string>{ "555" });
    auto playlists = media::readPlaylists();
    ASSERT_TRUE(playlists);
    ASSERT_EQ(playlists->size(), 1u);
    // The committed playlist comes back with its two songs.
    EXPECT_EQ((*playlists)[0].songs.size(), 2u);
    EXPECT_EQ(fileState(bookPath()), bookBefore);
    EXPECT_EQ(fileState(libraryPath()), libraryBefore);
}

TEST_F(BadDatabaseTest, ReadingAGoodFileChangesNothing)
{
    writeBook({ { "Anna", { "555" }, {}, true } });
    writeLibrary({ { "Calm", 2 } }, 2);
    FileState bookBefore = fileState(bookPath()), libraryBefore = fileState(libraryPath());
    // One person and one playlist, as written, and neither file changes by being read.
    EXPECT_EQ(runtime::send<std::vector<Ref<Object>>>(cls("IMPerson"), Sel("allPeople")).size(), 1u);
    Object* q = runtime::send<Object*>(runtime::lookUpClass("MPMediaQuery"), Sel("playlistsQuery"));
    EXPECT_EQ(runtime::send<std::vector<Ref<Object>>>(q, Sel("collections")).size(), 1u);
    EXPECT_EQ(fileState(bookPath()), bookBefore);
    EXPECT_EQ(fileState(libraryPath()), libraryBefore);
}

// A file another program left in write-ahead-log mode is read whole, and no "-wal" or "-shm" file
// appears beside it.
TEST_F(BadDatabaseTest, AFileInWriteAheadLogModeIsReadWithoutMakingFiles)
{
    writeBook({ { "Anna", { "555" }, {}, true } });
    writeLibrary({ { "Calm", 2 } }, 2);
    // WAL mode is kept in the file itself, so it holds after this connection closes.
    sql(bookPath(), "PRAGMA journal_mode=WAL;");
    sql(libraryPath(), "PRAGMA journal_mode=WAL;");
    FileState bookBefore = fileState(bookPath()), libraryBefore = fileState(libraryPath());
    // No -wal file exists before the read, so the unchanged folder listing after it shows the read
    // made none.
    ASSERT_EQ(std::count(bookBefore.folder.begin(), bookBefore.folder.end(), "AddressBook.sqlitedb-wal"), 0);
    auto people = addressbook::readPeople();
    ASSERT_TRUE(people);
    EXPECT_EQ(people->size(), 1u);
    auto playlists = media::readPlaylists();
    ASSERT_TRUE(playlists);
    EXPECT_EQ(playlists->size(), 1u);
    EXPECT_EQ(fileState(bookPath()), bookBefore);
    EXPECT_EQ(fileState(libraryPath()), libraryBefore);
}

// The same where the device root's name holds characters that mean something in a URI.
TEST_F(BadDatabaseTest, AWriteAheadLogFileUnderAnOddlyNamedRoot)
{
    std::string odd = m_root.folder() + "/we?ird #50% r\xC3\xB6ot";
    // Makes the address book's folder inside the oddly named root.
    std::filesystem::create_directories(odd + "/var/mobile/Library/AddressBook");
    // From here writeBook and bookPath use the new root, so the book lives under the odd name.
    foundation::setDeviceRoot(odd);
    writeBook({ { "Anna", { "555" }, {}, true } });
    sql(bookPath(), "PRAGMA journal_mode=WAL;");
    FileState before = fileState(bookPath());
    auto people = addressbook::readPeople();
    ASSERT_TRUE(people);
    EXPECT_EQ(people->size(), 1u);
    EXPECT_EQ(fileState(bookPath()), before);
}

} // namespace
} // namespace ombrel::testing
