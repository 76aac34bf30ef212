// The Notes store through the classes a program messages: a note inserted, filled and saved comes
// back whole from the file; a store that is missing is made; one that is damaged, of another kind
// or held by a writer refuses the save, says so, keeps the note unsaved and keeps its bytes.

#include "platform/services/notes/NotesClasses.h"
#include "platform/services/notes/NotesStore.h"
#include "tests/services/ServicesFixture.h"

#include <functional>

namespace ombrel::testing {
namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

struct Typed {
    std::string title, body;
};

class NotesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        notes::registerNotesClasses();
    }

    std::string storePath() const { return *foundation::hostPath(notes::kNotesStorePath); }

    // Makes a context and inserts one filled note into it, the way a program saving a quick note
    // does; the context is kept so that the same note can be saved again.
    Object* insertNote(const Typed& typed, double now = 1'800'000'000.0)
    {
        m_context = runtime::alloc(runtime::lookUpClass("NoteContext"));
        runtime::send(m_context, Sel("enableChangeLogging:"), true);
        Object* objects = runtime::send<Object*>(m_context, Sel("managedObjectContext"));
        Object* store = runtime::send<Object*>(m_context, Sel("defaultStoreForNewNote"));
        Object* entities = runtime::lookUpClass("NSEntityDescription");
        Sel insert("insertNewObjectForEntityForName:inManagedObjectContext:");
        Object* note = runtime::send<Object*>(entities, insert, std::string("Note"), objects);
        Object* body = runtime::send<Object*>(entities, insert, std::string("NoteBody"), objects);
        EXPECT_TRUE(note && body && store);
        runtime::send(body, Sel("setContent:"), typed.body);
        runtime::send(body, Sel("setOwner:"), note);
        runtime::send(note, Sel("setStore:"), store);
        runtime::send(note, Sel("setIntegerId:"), runtime::send<std::int64_t>(m_context, Sel("nextIndex")));
        runtime::send(note, Sel("setTitle:"), typed.title);
        runtime::send(note, Sel("setSummary:"), typed.title);
        runtime::send(note, Sel("setBody:"), body);
        runtime::send(note, Sel("setCreationDate:"), now);
        runtime::send(note, Sel("setModificationDate:"), now + 0.5);
        return note;
    }

    // Saves what the last context holds; the error text when the save was refused.
    std::optional<std::string> save()
    {
        std::string error;
        if (runtime::send<bool>(m_context, Sel("saveOutsideApp:"), &error))
            return std::nullopt;
        EXPECT_FALSE(error.empty());
        return error;
    }

    std::vector<notes::NoteRecord> stored()
    {
        auto read = notes::readNotes();
        EXPECT_TRUE(read);
        return read.value_or(std::vector<notes::NoteRecord> {});
    }

    // The body's bytes as SQLite holds them, read by a connection of its own.
    std::string storedBodyBytes()
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(storePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* row = nullptr;
        std::string bytes;
        if (sqlite3_prepare_v2(db, "SELECT CAST(content AS BLOB) FROM NoteBody", -1, &row, nullptr) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW)
            bytes.assign(static_cast<const char*>(sqlite3_column_blob(row, 0)), std::size_t(sqlite3_column_bytes(row, 0)));
        sqlite3_finalize(row);
        sqlite3_close(db);
        return bytes;
    }

    Ref<Object> m_context;
};

TEST_F(NotesTest, ANoteSurvivesAReopenWhole)
{
    struct Case {
        const char* name;
        Typed typed;
        std::string readBody; // what a reader is given back
    };
    std::string megabyte;
    while (megabyte.size() < (1u << 20))
        megabyte += "<div>A line of the long note, &amp; its &nbsp;spaces</div>";
    const Case cases[] = {
        { "a short note", { "Buy milk", "Buy milk<div><br></div><div> &nbsp;a&lt;b &amp; c</div>" }, "" },
        { "letters outside ASCII", { "Café über", "Café über<div>日本</div>" }, "" },
        { "an empty first line", { "", "<br><div>Hello</div>" }, "" },
        { "a megabyte", { "Long", megabyte }, "" },
        { "invalid UTF-8 in the body", { "Bytes", std::string("ok\xff\xc3(end") }, "ok\xEF\xBF\xBD\xEF\xBF\xBD(end" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(storePath());
        Object* note = insertNote(c.typed);
        EXPECT_EQ(runtime::send<std::int64_t>(note, Sel("integerId")), 1);
        EXPECT_EQ(save(), std::nullopt);
        m_context = nullptr;

        auto notes = stored();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].title, c.typed.title);
        EXPECT_EQ(notes[0].summary, c.typed.title);
        EXPECT_EQ(notes[0].body, c.readBody.empty() ? c.typed.body : c.readBody);
        EXPECT_EQ(notes[0].integerId, 1);
        EXPECT_EQ(notes[0].store, notes::kLocalStoreID);
        EXPECT_EQ(notes[0].creationDate, 1'800'000'000.0);
        EXPECT_EQ(notes[0].modificationDate, 1'800'000'000.5);
        // The bytes typed are what the file holds; only the reader repairs them.
        EXPECT_EQ(storedBodyBytes(), c.typed.body);
    }
}

TEST_F(NotesTest, EachSaveAddsOneNoteWithTheNextIdentifier)
{
    for (const char* title : { "first", "second", "third" }) {
        insertNote({ title, title });
        ASSERT_EQ(save(), std::nullopt);
        // A second save of the same context has nothing left to write.
        ASSERT_EQ(save(), std::nullopt);
    }
    auto notes = stored();
    ASSERT_EQ(notes.size(), 3u);
    for (std::int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(notes[i].integerId, i + 1);
    EXPECT_EQ(notes[2].title, "third");
    EXPECT_EQ(notes::nextNoteIndex(), 4);
}

TEST_F(NotesTest, AMissingStoreAndItsFolderAreMadeAtTheFirstSave)
{
    std::filesystem::remove_all(std::filesystem::path(storePath()).parent_path());
    EXPECT_EQ(notes::readNotes(), std::nullopt);
    EXPECT_EQ(notes::nextNoteIndex(), 1);
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "asking for the next index made the store";
    insertNote({ "Hi", "Hi" });
    EXPECT_EQ(save(), std::nullopt);
    EXPECT_EQ(stored().size(), 1u);
    // Only the store itself is left in its folder: no temporary file, no journal.
    EXPECT_EQ(fileState(storePath()).folder, std::vector<std::string> { "notes.sqlitedb" });
}

enum class Damage { Empty, Garbage, GarbageAfterHeader, OtherSchema, HeldByWriter, HeldExclusively, SymbolicLink };

// Every one of these refuses the save, says so, leaves the file as it was and keeps the note, which
// a later save writes once the store is sound again.
TEST_F(NotesTest, ABadStoreRefusesTheSaveAndStaysAsItWas)
{
    struct Case {
        const char* name;
        Damage damage;
    };
    const Case cases[] = {
        { "empty", Damage::Empty },
        { "not a database", Damage::Garbage },
        { "corrupt after a valid header", Damage::GarbageAfterHeader },
        { "another kind of database", Damage::OtherSchema },
        { "a second connection holding a write lock", Damage::HeldByWriter },
        { "a second connection holding it exclusively", Damage::HeldExclusively },
        { "a symbolic link to a store elsewhere", Damage::SymbolicLink },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(storePath());
        std::filesystem::remove(storePath() + ".elsewhere");
        insertNote({ "Earlier", "Earlier" });
        ASSERT_EQ(save(), std::nullopt);
        std::unique_ptr<Holder> holder;
        switch (c.damage) {
        case Damage::Empty:
            writeBytes(storePath(), "");
            break;
        case Damage::Garbage:
            writeBytes(storePath(), garbage(8192));
            break;
        case Damage::GarbageAfterHeader: {
            std::string bytes = *fileBytes(storePath());
            bytes.replace(100, bytes.size() - 100, garbage(bytes.size() - 100));
            writeBytes(storePath(), bytes);
            break;
        }
        case Damage::OtherSchema:
            std::filesystem::remove(storePath());
            sql(storePath(), "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('hi');");
            break;
        case Damage::HeldByWriter:
        case Damage::HeldExclusively:
            break; // held below, once the file has been read
        case Damage::SymbolicLink:
            std::filesystem::rename(storePath(), storePath() + ".elsewhere");
            std::filesystem::create_symlink(storePath() + ".elsewhere", storePath());
            break;
        }
        FileState before = fileState(storePath());
        // Closing any descriptor of a file drops the locks this process holds on it, so the
        // writer takes its lock after the file was read and gives it up before it is read again.
        if (c.damage == Damage::HeldByWriter)
            holder = std::make_unique<Holder>(storePath(), "BEGIN IMMEDIATE; UPDATE Note SET title = 'Uncommitted';");
        if (c.damage == Damage::HeldExclusively)
            holder = std::make_unique<Holder>(storePath(), "BEGIN EXCLUSIVE; UPDATE Note SET title = 'Uncommitted';");
        insertNote({ "Refused", "Refused" });
        EXPECT_NE(save(), std::nullopt);
        holder.reset();
        EXPECT_EQ(fileState(storePath()), before);

        // Sound again: the kept note is written, once.
        if (c.damage != Damage::HeldByWriter && c.damage != Damage::HeldExclusively) {
            std::filesystem::remove(storePath());
            continue;
        }
        EXPECT_EQ(save(), std::nullopt);
        auto notes = stored();
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0].title, "Earlier");
        EXPECT_EQ(notes[1].title, "Refused");
    }
}

// Notes saved together reach the file together or not at all.
TEST_F(NotesTest, ASaveThatFailsHalfWayWritesNothing)
{
    insertNote({ "Earlier", "Earlier" });
    ASSERT_EQ(save(), std::nullopt);
    sql(storePath(), "CREATE TRIGGER refuse BEFORE INSERT ON Note WHEN NEW.title = 'second' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    FileState before = fileState(storePath());
    insertNote({ "first", "first" });
    Object* objects = runtime::send<Object*>(m_context, Sel("managedObjectContext"));
    Object* second = runtime::send<Object*>(runtime::lookUpClass("NSEntityDescription"),
        Sel("insertNewObjectForEntityForName:inManagedObjectContext:"), std::string("Note"), objects);
    runtime::send(second, Sel("setTitle:"), std::string("second"));
    // Two notes made before one save take different identifiers.
    EXPECT_EQ(runtime::send<std::int64_t>(m_context, Sel("nextIndex")), 3);
    EXPECT_NE(save(), std::nullopt);
    EXPECT_EQ(fileState(storePath()), before);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(NotesTest, ReadingChangesNothing)
{
    insertNote({ "Hi", "Hi" });
    ASSERT_EQ(save(), std::nullopt);
    FileState before = fileState(storePath());
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(notes::nextNoteIndex(), 2);
    EXPECT_EQ(fileState(storePath()), before);
}

TEST_F(NotesTest, OnlyNotesAndBodiesAreInsertedAndOnlyIntoAnObjectContext)
{
    insertNote({ "Hi", "Hi" });
    Object* objects = runtime::send<Object*>(m_context, Sel("managedObjectContext"));
    struct Case {
        const char* entity;
        Object* context;
        bool made;
    };
    const Case cases[] = {
        { "Note", objects, true },
        { "NoteBody", objects, true },
        { "Folder", objects, false },
        { "Note", nullptr, false },
        { "Note", m_context.get(), false },
    };
    for (const Case& c : cases) {
        Object* made = runtime::send<Object*>(runtime::lookUpClass("NSEntityDescription"),
            Sel("insertNewObjectForEntityForName:inManagedObjectContext:"), std::string(c.entity), c.context);
        EXPECT_EQ(made != nullptr, c.made) << c.entity;
    }
}

} // namespace
} // namespace ombrel::testing
