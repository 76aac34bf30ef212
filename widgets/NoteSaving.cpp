/*
 * Saves one quick note through Notes framework classes that are looked up by name at run time. A
 * note context is made, and from it come the managed object context and the default store. A
 * "Note" and a "NoteBody" record are inserted into that managed object context, the body is linked
 * to the note, and the note's fields are filled from the NoteContent. Only the context's final
 * save answer decides whether Yes or No is returned.
 */
#include "widgets/NoteSaving.h"
#include "core/Services.h"
#include "platform/foundation/Date.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Send.h"
#include <cstdint>
#include <string>

namespace ombrel::widgets {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

namespace {

// The Notes framework selectors, built once on the first call of sels() and shared by every later
// save.
struct Selectors {
    Sel enableChangeLogging { "enableChangeLogging:" }, managedObjectContext { "managedObjectContext" };
    Sel defaultStoreForNewNote { "defaultStoreForNewNote" }, nextIndex { "nextIndex" };
    Sel saveOutsideApp { "saveOutsideApp:" };
    Sel insertNewObject { "insertNewObjectForEntityForName:inManagedObjectContext:" };
    Sel setContent { "setContent:" }, setOwner { "setOwner:" }, setStore { "setStore:" };
    Sel setIntegerId { "setIntegerId:" }, setTitle { "setTitle:" }, setSummary { "setSummary:" };
    Sel setBody { "setBody:" }, setCreationDate { "setCreationDate:" }, setModificationDate { "setModificationDate:" };
};
const Selectors& sels()
{
    static const Selectors s;
    return s;
}

} // namespace

NoteSaved saveNote(const NoteContent& content)
{
    // hostClass fills these by name and they persist across calls; while either class is missing,
    // the save answers No before anything is made.
    static runtime::Class* contextClass = nullptr;
    static runtime::Class* entityClass = nullptr;
    if (!services::hostClass("NoteContext", contextClass) || !services::hostClass("NSEntityDescription", entityClass))
        return NoteSaved::No;
    const Selectors& s = sels();
    Ref<Object> context = runtime::alloc(contextClass);
    runtime::send(context.get(), s.enableChangeLogging, true);
    Object* objects = runtime::send<Object*>(context.get(), s.managedObjectContext);
    Object* store = runtime::send<Object*>(context.get(), s.defaultStoreForNewNote);
    Object* note = runtime::send<Object*>(entityClass, s.insertNewObject, std::string("Note"), objects);
    Object* body = runtime::send<Object*>(entityClass, s.insertNewObject, std::string("NoteBody"), objects);
    // Without both records there is nothing whole to save.
    if (!note || !body)
        return NoteSaved::No;
    runtime::send(body, s.setContent, content.html);
    runtime::send(body, s.setOwner, note);
    runtime::send(note, s.setStore, store);
    // The note's id is whatever the context's nextIndex answers at this moment.
    runtime::send(note, s.setIntegerId, runtime::send<std::int64_t>(context.get(), s.nextIndex));
    runtime::send(note, s.setTitle, content.title);
    // The summary and the title are both the first line that noteContent gives.
    runtime::send(note, s.setSummary, content.title);
    runtime::send(note, s.setBody, body);
    runtime::send(note, s.setCreationDate, foundation::now());
    runtime::send(note, s.setModificationDate, foundation::now());
    // The store's answer is kept: a note it refused must not be taken for saved.
    const bool saved = runtime::send<bool>(context.get(), s.saveOutsideApp, static_cast<std::string*>(nullptr));
    return saved ? NoteSaved::Yes : NoteSaved::No;
}

} // namespace ombrel::widgets
