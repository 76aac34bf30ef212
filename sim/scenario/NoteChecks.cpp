/*
 * Checks the quick note after a step without changing the device. notesStoreWhole opens the Notes
 * store read-only and answers with the first problem it finds: the file does not open, the
 * integrity check fails, or there are notes without bodies. QuickNoteWatch remembers which note
 * view showed at the previous look and reports a newly shown one that already holds text.
 */
#include "sim/scenario/NoteChecks.h"

#include "host/Device.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/FileManager.h"
#include "platform/services/database/Database.h"
#include "platform/services/notes/NotesStore.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"

#include <functional>

namespace ombrel::sim {

std::optional<std::string> notesStoreWhole()
{
    // A root with no host path is treated like a missing file.
    const std::string path = foundation::hostPath(notes::kNotesStorePath).value_or("");
    if (path.empty() || !foundation::fileExists(path))
        return std::nullopt; // no store yet: the first save makes it whole
    auto db = services::Database::openReadOnly(path);
    if (!db)
        return "the Notes store at " + std::string(notes::kNotesStorePath) + " does not open";
    auto integrity = db->prepare("PRAGMA integrity_check");
    // A healthy database answers integrity_check with a single "ok" row; otherwise only the first
    // reported problem is quoted.
    if (!integrity || integrity->step() != services::Statement::Step::Row || integrity->text(0) != "ok")
        return "the Notes store fails its integrity check" + (integrity ? ": " + integrity->text(0) : std::string());
    // A note is an orphan when no NoteBody row has an owner equal to its ROWID.
    auto orphans = db->prepare("SELECT COUNT(*) FROM Note WHERE NOT EXISTS (SELECT 1 FROM NoteBody WHERE NoteBody.owner = Note.ROWID)");
    if (!orphans || orphans->step() != services::Statement::Step::Row)
        return "the Notes store's notes cannot be read: " + db->errorMessage();
    if (std::int64_t n = orphans->integer(0); n > 0)
        return std::to_string(n) + " note(s) in the Notes store have no body";
    return std::nullopt;
}

namespace {

// The front-most note view drawn in the visible windows.
uikit::TextView* shownNoteView(const host::Device& device)
{
    uikit::TextView* found = nullptr;
    // The view tree is walked parent before children, and hidden or nearly transparent views
    // (alpha below 0.01) are skipped with their subtrees; each match overwrites found, so the last
    // match, the one drawn on top, wins.
    std::function<void(uikit::View&)> visit = [&](uikit::View& v) {
        if (v.isHidden() || v.alpha() < 0.01f)
            return;
        if (auto* text = dynamic_cast<uikit::TextView*>(&v); text && v.tag() == kNoteViewTag)
            found = text;
        for (std::size_t i = 0; i < v.subviews().size(); ++i)
            visit(*v.subviews()[i]);
    };
    for (uikit::Window* window : device.windows())
        visit(*window);
    return found;
}

} // namespace

std::optional<std::string> QuickNoteWatch::afterStep(const host::Device& device)
{
    uikit::TextView* view = shownNoteView(device);
    // The view counts as new when nothing was shown at the previous look, or when a view at a
    // different address is shown. A different view at the old address counts as the same one.
    const bool appeared = view && (!m_any || view != m_shown);
    m_shown = view;
    m_any = view != nullptr;
    if (appeared && !view->text().empty())
        return "the quick note appeared holding text (\"" + view->text().substr(0, 40) + "\")";
    return std::nullopt;
}

} // namespace ombrel::sim
