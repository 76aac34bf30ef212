#pragma once
// Two checks of the quick note, for the invariants to call after a step:
//
//   notesStoreWhole   the Notes store is never torn: when its file exists it opens read-only,
//                     "PRAGMA integrity_check" answers ok, and every Note has its NoteBody
//   QuickNoteWatch    the quick note never shows an existing note: a note view (tag 4002) that
//                     was not on screen at the previous look holds no text
//
// Each answers nothing when all is well, and what is wrong otherwise. Neither changes the device.

#include <optional>
#include <string>

namespace host {
class Device;
}
namespace uikit {
class View;
}

namespace ombrel::sim {

inline constexpr int kNoteViewTag = 4002;

// Reads the store of the device root in use (the device must have booted, or the root be set).
std::optional<std::string> notesStoreWhole();

class QuickNoteWatch {
public:
    std::optional<std::string> afterStep(const host::Device&);

private:
    const uikit::View* m_shown = nullptr; // compared only, never followed: it may be gone
    bool m_any = false;
};

} // namespace ombrel::sim
