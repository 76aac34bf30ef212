// Saving a quick note into a Notes store that already holds 10,000 notes, through the classes a
// program messages: a context, a "Note" and a "NoteBody" inserted and filled, and one save (a
// transaction committed to disk).

#include "tests/support/TempDeviceRoot.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include "platform/services/notes/NotesClasses.h"
#include "platform/services/notes/NotesStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

constexpr int kNotes = 10000;

// One root for the whole run, its store filled once with notes of a few lines each.
ombrel::testing::TempDeviceRoot& root()
{
    // Removed with the process's statics.
    static ombrel::testing::TempDeviceRoot made;
    static bool filled = [] {
        notes::registerNotesClasses();
        std::vector<notes::NoteRecord> records;
        for (int i = 1; i <= kNotes; ++i) {
            std::string title = "Note " + std::to_string(i);
            records.push_back({ i, notes::kLocalStoreID, title, title,
                title + "<div>a second line of the note</div><div><br></div><div>and a third, a little longer than the others</div>",
                1'800'000'000.0 + i, 1'800'000'000.0 + i });
        }
        return bool(notes::saveNotes(records));
    }();
    if (!filled)
        std::abort();
    return made;
}

void BM_SaveNoteInto10000(benchmark::State& state)
{
    root();
    Sel insert("insertNewObjectForEntityForName:inManagedObjectContext:");
    Object* entities = runtime::lookUpClass("NSEntityDescription");
    for (auto _ : state) {
        Ref<Object> context = runtime::alloc(runtime::lookUpClass("NoteContext"));
        runtime::send(context, Sel("enableChangeLogging:"), true);
        Object* objects = runtime::send<Object*>(context, Sel("managedObjectContext"));
        Object* note = runtime::send<Object*>(entities, insert, std::string("Note"), objects);
        Object* body = runtime::send<Object*>(entities, insert, std::string("NoteBody"), objects);
        runtime::send(body, Sel("setContent:"), std::string("Buy milk<div><br></div><div> &nbsp;a&lt;b &amp; c</div>"));
        runtime::send(body, Sel("setOwner:"), note);
        runtime::send(note, Sel("setStore:"), runtime::send<Object*>(context, Sel("defaultStoreForNewNote")));
        runtime::send(note, Sel("setIntegerId:"), runtime::send<std::int64_t>(context, Sel("nextIndex")));
        runtime::send(note, Sel("setTitle:"), std::string("Buy milk"));
        runtime::send(note, Sel("setSummary:"), std::string("Buy milk"));
        runtime::send(note, Sel("setBody:"), body);
        runtime::send(note, Sel("setCreationDate:"), 1'900'000'000.0);
        runtime::send(note, Sel("setModificationDate:"), 1'900'000'000.0);
        if (!runtime::send<bool>(context, Sel("saveOutsideApp:"), static_cast<std::string*>(nullptr)))
            state.SkipWithError("the save failed");
    }
}
// Wall time: most of a save is waiting for the disk to take the commit.
BENCHMARK(BM_SaveNoteInto10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
