// The quick note's invariants, after every step: it only ever makes notes, and the Notes store it
// writes is never torn (the checks themselves are in sim/scenario/NoteChecks.h).
#include "sim/scenario/invariants/Invariant.h"

#include "platform/services/notes/NotesStore.h"

namespace ombrel::sim {

extern const Invariant kQuickNoteInvariant {
    13, "quick note", InvariantMoment::Step,
    "the quick note only ever creates notes: its note view comes up empty, never showing an existing note",
    [](InvariantInput& in) { return in.state.noteWatch.afterStep(in.device); },
};

extern const Invariant kNotesStoreInvariant {
    14, "notes store", InvariantMoment::Step,
    "the Notes store is never torn: it opens, passes SQLite's integrity check, and every note has its body",
    [](InvariantInput& in) -> std::optional<std::string> {
        // Read again only when the file has changed since it was last found whole: a step rarely
        // writes a note, and an integrity check after every step would dominate a campaign.
        std::optional<FileStamp> stamp = fileStamp(notes::kNotesStorePath);
        if (stamp && in.state.checkedNotes == stamp)
            return std::nullopt;
        if (!stamp)
            in.state.checkedNotes.reset();
        if (auto torn = notesStoreWhole())
            return torn;
        if (stamp)
            in.state.checkedNotes = stamp;
        return std::nullopt;
    },
};

} // namespace ombrel::sim
