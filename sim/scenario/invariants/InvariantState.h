#pragma once
// What the invariants remember between steps. The trace is read once, event by event: each event
// is first judged by the invariants read from the trace against the story so far, then told to
// the story (`UnlockStory::absorb`). The files are read again only when they changed.

#include "host/Device.h"
#include "sim/scenario/NoteChecks.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>

namespace ombrel::sim {

// The unlock as the trace has told it so far: what was asked, answered and done since the lock
// screen came, and what the next `unlocked` or `applicationLaunched` may follow.
struct UnlockStory {
    bool authorised = false; // a right passcode answered the outstanding request
    bool unlockedSinceLock = false;
    bool successSinceRequest = false;
    std::optional<std::string> requestApplication; // pending at the last unlock request
    std::set<std::string> abandoned;
    std::optional<std::string> panelActionSinceRequest; // the last panel action's event since an unlock was asked
    std::optional<std::string> quickActionSinceRequest; // the same for quick actions
    std::optional<std::string> askedAction; // held by the locked-action door since actionAsked
    bool askedAuthorised = false;           // and a right passcode came after it
    bool ranAsAsked = false;                // it ran; its unlock goes on

    // The action of an `actionRan` is the one the door held and a right passcode let through.
    bool runsAsAsked(const host::TraceEvent&) const;
    // Takes in an event the invariants found no fault with (an unlock request reads the pending
    // application from the dump).
    void absorb(const host::TraceEvent&, host::Device&);
};

// A file as last checked: the same inode, size and change time is the same file.
struct FileStamp {
    ino_t inode = 0;
    off_t size = -1;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at a device path, if it is there.
std::optional<FileStamp> fileStamp(const std::string& devicePath);

struct InvariantState {
    std::optional<std::string> passcode; // the device's, from Device.plist
    UnlockStory story;
    std::optional<std::string> garbage; // bytes written over the settings file on purpose, while it holds them
    std::set<std::string> rawKeys;      // settings written with a kind of their own on purpose
    std::optional<FileStamp> checkedFile;  // the settings file as last found sound
    std::optional<FileStamp> checkedNotes; // the Notes store as last found whole
    QuickNoteWatch noteWatch;

    // What a checker of the next SpringBoard goes on from (the passcode is read from the root again,
    // the files checked again).
    nlohmann::json toJson() const;
    void restore(const nlohmann::json&);
};

} // namespace ombrel::sim
