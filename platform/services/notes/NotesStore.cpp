#include "platform/services/notes/NotesStore.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/services/database/Database.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace notes {

using services::Database;
using Step = services::Statement::Step;

namespace {

const char* const kSchema = R"sql(
CREATE TABLE Note (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, integerId INTEGER NOT NULL, store INTEGER NOT NULL,
    title TEXT NOT NULL, summary TEXT NOT NULL, creationDate REAL NOT NULL, modificationDate REAL NOT NULL);
CREATE TABLE NoteBody (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL UNIQUE, content TEXT NOT NULL);
CREATE INDEX NoteByIntegerId ON Note (integerId);
)sql";

// A save runs on the main thread: it waits this long for a reader to finish, never the seconds a
// writer might hold the store.
constexpr int kMostWaitMilliseconds = 100;

SaveListener& saveListener()
{
    static SaveListener listener;
    return listener;
}

// Makes the store in a fresh file of the same folder and links it in under its name: the link
// fails rather than replace a store that appeared meanwhile, so a reader finds no store or a whole
// one, never a file half made.
SaveOutcome makeStore(const std::string& hostPath)
{
    std::filesystem::path target(hostPath);
    if (!foundation::createDirectories(target.parent_path().string()))
        return { "cannot make the folder " + target.parent_path().string() };
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return { "cannot make a file in " + target.parent_path().string() };
    ::fchmod(fd, 0644); // as the other files of the device
    ::close(fd);
    std::optional<std::string> why;
    {
        auto db = Database::openForWriting(temporary);
        // One transaction: the file is synced once, not once per table.
        if (!db || !db->execute("BEGIN") || !db->execute(kSchema) || !db->execute("COMMIT"))
            why = "cannot make a Notes store: " + (db ? db->errorMessage() : std::string("out of memory"));
    }
    if (!why && ::link(temporary.c_str(), hostPath.c_str()) != 0 && errno != EEXIST)
        why = "cannot put the new Notes store at " + hostPath;
    ::unlink(temporary.c_str());
    return { why };
}

bool isStore(Database& db)
{
    auto tables = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Note', 'NoteBody')");
    return tables && tables->step() == Step::Row && tables->integer(0) == 2;
}

SaveOutcome insertAll(Database& db, const std::vector<NoteRecord>& records)
{
    if (!isStore(db))
        return { "not a Notes store (" + db.errorMessage() + ")" };
    auto note = db.prepare("INSERT INTO Note (integerId, store, title, summary, creationDate, modificationDate) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    auto body = db.prepare("INSERT INTO NoteBody (owner, content) VALUES (?1, ?2)");
    if (!note || !body)
        return { "not a Notes store (" + db.errorMessage() + ")" };
    for (const NoteRecord& r : records) {
        note->reset();
        body->reset();
        bool written = note->bind(1, r.integerId) && note->bind(2, r.store) && note->bind(3, std::string_view(r.title))
            && note->bind(4, std::string_view(r.summary)) && note->bind(5, r.creationDate) && note->bind(6, r.modificationDate)
            && note->step() == Step::Done;
        written = written && body->bind(1, db.lastInsertRowID()) && body->bind(2, std::string_view(r.body)) && body->step() == Step::Done;
        if (!written)
            return { "could not write a note: " + db.errorMessage() };
    }
    return {};
}

} // namespace

std::optional<std::vector<NoteRecord>> readNotes(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    services::ReadTransaction moment(*db);
    auto rows = db->prepare("SELECT Note.integerId, Note.store, Note.title, Note.summary, NoteBody.content, "
                            "Note.creationDate, Note.modificationDate FROM Note "
                            "LEFT JOIN NoteBody ON NoteBody.owner = Note.ROWID ORDER BY Note.ROWID");
    if (!moment.isOpen() || !rows)
        return std::nullopt;
    std::vector<NoteRecord> out;
    Step step;
    while ((step = rows->step()) == Step::Row)
        out.push_back({ rows->integer(0), rows->integer(1), rows->text(2), rows->text(3), rows->text(4), rows->real(5), rows->real(6) });
    if (step != Step::Done)
        return std::nullopt;
    return out;
}

std::int64_t nextNoteIndex(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return 1;
    // The highest identifier is the index's last entry, read without a scan of the notes.
    auto highest = db->prepare("SELECT coalesce(max(integerId), 0) FROM Note");
    if (!highest || highest->step() != Step::Row || highest->integer(0) < 0)
        return 1;
    return highest->integer(0) + 1;
}

namespace {

SaveOutcome writeNotes(const std::vector<NoteRecord>& records, const std::string& devicePath)
{
    auto hostPath = foundation::hostPath(devicePath);
    if (!hostPath)
        return { "no device root" };
    if (auto made = makeStoreIfMissing(devicePath); !made)
        return made;
    // Not created here: a store that vanished since is not made again half-way through a save.
    auto db = Database::openForWriting(*hostPath, { Database::WriteOptions::Create::No, kMostWaitMilliseconds });
    if (!db)
        return { "cannot open the Notes store " + *hostPath };
    // IMMEDIATE takes the write lock before anything is read, so a second writer is refused here,
    // before a row is written.
    if (!db->execute("BEGIN IMMEDIATE"))
        return { "cannot write the Notes store: " + db->errorMessage() };
    SaveOutcome outcome = insertAll(*db, records);
    if (outcome && !db->execute("COMMIT"))
        outcome = { "could not commit the notes: " + db->errorMessage() };
    if (!outcome)
        db->execute("ROLLBACK"); // the journal puts back every page the save touched
    return outcome;
}

} // namespace

SaveOutcome saveNotes(const std::vector<NoteRecord>& records, const std::string& devicePath)
{
    SaveOutcome outcome = writeNotes(records, devicePath);
    // A copy: a listener may set another listener.
    SaveListener listener = saveListener();
    if (!outcome && listener.refused)
        listener.refused(*outcome.error);
    if (outcome && listener.saved)
        for (const NoteRecord& record : records)
            listener.saved(record);
    return outcome;
}

void setSaveListener(SaveListener listener) { saveListener() = std::move(listener); }

SaveOutcome makeStoreIfMissing(const std::string& devicePath)
{
    auto hostPath = foundation::hostPath(devicePath);
    if (!hostPath)
        return { "no device root" };
    struct stat info {};
    if (::lstat(hostPath->c_str(), &info) == 0)
        return {};
    return makeStore(*hostPath);
}

} // namespace notes
