#pragma once
// The Notes store: one SQLite file at kNotesStorePath holding the notes and their HTML bodies.
// Schema (a note's body is found by its owner; a note has one body):
//
//   Note     (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, integerId INTEGER NOT NULL,
//             store INTEGER NOT NULL, title TEXT NOT NULL, summary TEXT NOT NULL,
//             creationDate REAL NOT NULL, modificationDate REAL NOT NULL)  -- seconds since 1970
//   index NoteByIntegerId on Note (integerId)  -- the next identifier without a scan
//   NoteBody (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL UNIQUE,
//             content TEXT NOT NULL)
//
// Only a file that is missing is ever made into a store. A file that exists but does not hold
// these tables (empty, not a database, damaged, another kind of database) is left alone: a save
// into it fails and says why.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace notes {

inline constexpr const char* kNotesStorePath = "/var/mobile/Library/Notes/notes.sqlitedb";
// The one store new notes go to: the phone keeps its notes on the device.
inline constexpr std::int64_t kLocalStoreID = 1;

struct NoteRecord {
    std::int64_t integerId = 0;
    std::int64_t store = kLocalStoreID;
    std::string title;
    std::string summary;
    std::string body; // HTML
    double creationDate = 0;     // seconds since 1970
    double modificationDate = 0; // seconds since 1970
};

// Every note, oldest first, read at one moment and read-only: the file is never changed. Nothing
// when the file is missing or cannot be read whole (empty, corrupt, another schema, locked).
std::optional<std::vector<NoteRecord>> readNotes(const std::string& devicePath = kNotesStorePath);

// The integer identifier the next note takes: one past the highest in the store; 1 when the
// store is missing or holds no note. Read-only.
std::int64_t nextNoteIndex(const std::string& devicePath = kNotesStorePath);

// What a save did: nothing of `error` when every note was written.
struct SaveOutcome {
    std::optional<std::string> error;
    explicit operator bool() const { return !error; }
};

// Adds the notes in one transaction: all of them reach the file or none. A missing store (and its
// folder) is made first, whole, so that no reader ever sees half a store. Never waits for another
// writer: a store held by one makes the save fail at once.
SaveOutcome saveNotes(const std::vector<NoteRecord>&, const std::string& devicePath = kNotesStorePath);

// Told of every save once it is over: each note committed, or the reason none was. The platform
// cannot include the host, so the host's event trace hears saves this way.
struct SaveListener {
    std::function<void(const NoteRecord&)> saved;
    std::function<void(const std::string& reason)> refused;
};
void setSaveListener(SaveListener);

// Makes an empty store when the file is missing; keeps one that exists. False, with why, when a
// missing store could not be made.
SaveOutcome makeStoreIfMissing(const std::string& devicePath = kNotesStorePath);

} // namespace notes
