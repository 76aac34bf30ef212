#pragma once
// Saving a quick note into the Notes store, through the Notes framework's classes found by name
// ("NoteContext", "NSEntityDescription"): one "Note" and its "NoteBody" per save.

#include "widgets/NoteHtml.h"

namespace ombrel::widgets {

enum class NoteSaved { Yes, No };

// No when the framework is missing or the store refused the save (missing folder, damaged file,
// another writer): the note is then not in the store, and nothing half-written is.
NoteSaved saveNote(const NoteContent&);

} // namespace ombrel::widgets
