/*
 * Registers the runtime classes through which a program builds notes and saves them to the Notes
 * store. A NoteContext lazily makes one object context and one default store. The entity class
 * method allocates Note and NoteBody objects into that object context, which holds them strongly,
 * while a note holds its body and store only weakly. A save copies each inserted note's record,
 * filling in its body's content and its store's id, hands the batch to saveNotes, and empties the
 * object context only when that succeeds.
 */
#include "platform/services/notes/NotesClasses.h"
#include "platform/services/notes/NotesStore.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace notes {

namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;
using runtime::WeakRef;

// No registered method assigns storeId, so every store made here answers kLocalStoreID.
class StoreObject final : public Object {
public:
    std::int64_t storeId = kLocalStoreID;
};

// At a save, content becomes the body of the record of the note that points at this object.
class BodyObject final : public Object {
public:
    std::string content;
    WeakRef<Object> owner; // both belong to the object context
};

class NoteObject final : public Object {
public:
    NoteRecord record; // all but the body, which is read from `body` at the save
    // Weak, so the note keeps neither alive: the body stays alive in the object context's inserted
    // list, and the store stays alive as the context's defaultStore.
    WeakRef<Object> store;
    WeakRef<Object> body;
};

// Holds what was inserted until it is saved; a failed save keeps it for another try.
class ObjectContext final : public Object {
public:
    // Strong references in insertion order, which is also the order the records are written; only
    // a successful saveOutsideApp clears it.
    std::vector<Ref<Object>> inserted;
};

// Each owns at most one object context and one default store, both made on first request.
class Context final : public Object {
public:
    bool changeLogging = false;
    Ref<Object> objectContext;
    Ref<Object> defaultStore;
};

// Filled by registerNotesClasses; a member stays null when the filter rejected that class or the
// name was already registered elsewhere.
struct Classes {
    runtime::Class* context = nullptr;
    runtime::Class* store = nullptr;
    runtime::Class* objectContext = nullptr;
    runtime::Class* note = nullptr;
    runtime::Class* body = nullptr;
};
Classes g_classes;

template<class T>
T* as(Object* self) { return static_cast<T*>(self); }

// Exact class match, so subclasses do not count; an unregistered Note class makes every object
// fail the test.
bool isNote(Object* o) { return o && g_classes.note && o->isa() == g_classes.note; }
bool isBody(Object* o) { return o && g_classes.body && o->isa() == g_classes.body; }

// NoteContext

void enableChangeLogging(Object* self, Sel, bool on) { as<Context>(self)->changeLogging = on; }

// Made on the first call and kept; null when NSManagedObjectContext was not registered by this
// code.
Object* managedObjectContext(Object* self, Sel)
{
    Context* context = as<Context>(self);
    if (!context->objectContext && g_classes.objectContext)
        context->objectContext = runtime::alloc(g_classes.objectContext);
    return context->objectContext.get();
}

// Made on the first call and kept, so every note given this store shares one object.
Object* defaultStoreForNewNote(Object* self, Sel)
{
    Context* context = as<Context>(self);
    if (!context->defaultStore && g_classes.store)
        context->defaultStore = runtime::alloc(g_classes.store);
    return context->defaultStore.get();
}

// Null until managedObjectContext has made the object context, since nothing can have been
// inserted into it before then.
std::vector<Ref<Object>>* insertedObjects(Context* context)
{
    return context->objectContext ? &as<ObjectContext>(context->objectContext.get())->inserted : nullptr;
}

// One past the store's highest, and past the notes this context holds unsaved, so that two notes
// made before one save do not share an identifier.
std::int64_t nextIndex(Object* self, Sel)
{
    // The store file's highest identifier plus one. For example, the store's highest is 4, giving
    // 5; an unsaved note with id 7 raises the result to 8, while one with id 2 leaves it at 5.
    std::int64_t next = nextNoteIndex();
    if (auto* inserted = insertedObjects(as<Context>(self)))
        for (const Ref<Object>& o : *inserted)
            if (isNote(o.get()))
                next = std::max(next, as<NoteObject>(o.get())->record.integerId + 1);
    return next;
}

// Builds one record per inserted Note and skips NoteBody objects, which only contribute content
// through their note.
bool saveOutsideApp(Object* self, Sel, std::string* error)
{
    auto* inserted = insertedObjects(as<Context>(self));
    std::vector<NoteRecord> records;
    if (inserted) {
        for (const Ref<Object>& o : *inserted) {
            if (!isNote(o.get()))
                continue;
            NoteObject* note = as<NoteObject>(o.get());
            NoteRecord record = note->record;
            // The body is only taken while the weak reference still resolves to a NoteBody;
            // otherwise the body stays as the record holds it, which no Note setter changes.
            if (Object* body = note->body.get(); isBody(body))
                record.body = as<BodyObject>(body)->content;
            // Without a store, record.store keeps the NoteRecord default of kLocalStoreID.
            if (Object* store = note->store.get())
                record.store = as<StoreObject>(store)->storeId;
            records.push_back(std::move(record));
        }
    }
    if (records.empty())
        return true; // nothing to write: the file is not touched
    // One transaction for the whole batch, so on failure none of these notes reach the file and
    // all stay inserted for a retry.
    SaveOutcome outcome = saveNotes(records);
    if (!outcome) {
        // The reason is written only when the caller passed somewhere to put it.
        if (error)
            *error = *outcome.error;
        return false;
    }
    // inserted is non-null here because a non-empty batch came from it. Clearing releases the
    // notes and bodies, and nextIndex then relies on the store, which now holds them.
    inserted->clear();
    return true;
}

// NoteStore

std::int64_t storeId(Object* self, Sel) { return as<StoreObject>(self)->storeId; }
// Every store answers the same name, whatever its id.
std::string storeName(Object*, Sel) { return "Notes"; }

// NSEntityDescription

Object* insertNewObject(Object*, Sel, std::string entity, Object* objectContext)
{
    // Only an object context of the class registered here can hold inserted objects; any other
    // argument yields null.
    if (!objectContext || !g_classes.objectContext || objectContext->isa() != g_classes.objectContext)
        return nullptr;
    // "Note" and "NoteBody" are the only entity names accepted; any other gives null and inserts
    // nothing.
    runtime::Class* cls = entity == "Note" ? g_classes.note : entity == "NoteBody" ? g_classes.body : nullptr;
    if (!cls)
        return nullptr;
    auto& inserted = as<ObjectContext>(objectContext)->inserted;
    inserted.push_back(runtime::alloc(cls));
    // The returned pointer is owned by the object context's list, not autoreleased.
    return inserted.back().get();
}

// Note

NoteRecord& record(Object* self) { return as<NoteObject>(self)->record; }

void setStore(Object* self, Sel, Object* store) { as<NoteObject>(self)->store = store; }
Object* store(Object* self, Sel) { return as<NoteObject>(self)->store.get(); }
void setIntegerId(Object* self, Sel, std::int64_t id) { record(self).integerId = id; }
std::int64_t integerId(Object* self, Sel) { return record(self).integerId; }
void setTitle(Object* self, Sel, std::string title) { record(self).title = std::move(title); }
std::string title(Object* self, Sel) { return record(self).title; }
void setSummary(Object* self, Sel, std::string summary) { record(self).summary = std::move(summary); }
std::string summary(Object* self, Sel) { return record(self).summary; }
void setBody(Object* self, Sel, Object* body) { as<NoteObject>(self)->body = body; }
Object* body(Object* self, Sel) { return as<NoteObject>(self)->body.get(); }
void setCreationDate(Object* self, Sel, double date) { record(self).creationDate = date; }
double creationDate(Object* self, Sel) { return record(self).creationDate; }
void setModificationDate(Object* self, Sel, double date) { record(self).modificationDate = date; }
double modificationDate(Object* self, Sel) { return record(self).modificationDate; }

// NoteBody

void setContent(Object* self, Sel, std::string content) { as<BodyObject>(self)->content = std::move(content); }
std::string content(Object* self, Sel) { return as<BodyObject>(self)->content; }
void setOwner(Object* self, Sel, Object* owner) { as<BodyObject>(self)->owner = owner; }
Object* owner(Object* self, Sel) { return as<BodyObject>(self)->owner.get(); }

} // namespace

void registerNotesClasses(const std::function<bool(std::string_view)>& wanted)
{
    // A name is wanted when there is no filter or the filter accepts it, and no class of that name
    // exists yet, which makes a repeated call register nothing.
    auto want = [&](const char* name) { return (!wanted || wanted(name)) && !runtime::lookUpClass(name); };
    if (want("NoteContext"))
        g_classes.context = runtime::ClassBuilder("NoteContext", "NSObject")
                                .instancesOf<Context>()
                                .method("enableChangeLogging:", &enableChangeLogging)
                                .method("managedObjectContext", &managedObjectContext)
                                .method("defaultStoreForNewNote", &defaultStoreForNewNote)
                                .method("nextIndex", &nextIndex)
                                .method("saveOutsideApp:", &saveOutsideApp)
                                .registerClass();
    if (want("NoteStore"))
        g_classes.store = runtime::ClassBuilder("NoteStore", "NSObject")
                              .instancesOf<StoreObject>()
                              .method("storeId", &storeId)
                              .method("name", &storeName)
                              .registerClass();
    // Has no methods of its own; it only carries the inserted list.
    if (want("NSManagedObjectContext"))
        g_classes.objectContext = runtime::ClassBuilder("NSManagedObjectContext", "NSObject").instancesOf<ObjectContext>().registerClass();
    // Not kept in g_classes: only its class method is used, and nothing here compares against it.
    if (want("NSEntityDescription"))
        runtime::ClassBuilder("NSEntityDescription", "NSObject")
            .classMethod("insertNewObjectForEntityForName:inManagedObjectContext:", &insertNewObject)
            .registerClass();
    if (want("Note"))
        g_classes.note = runtime::ClassBuilder("Note", "NSObject")
                             .instancesOf<NoteObject>()
                             .method("setStore:", &setStore)
                             .method("store", &store)
                             .method("setIntegerId:", &setIntegerId)
                             .method("integerId", &integerId)
                             .method("setTitle:", &setTitle)
                             .method("title", &title)
                             .method("setSummary:", &setSummary)
                             .method("summary", &summary)
                             .method("setBody:", &setBody)
                             .method("body", &body)
                             .method("setCreationDate:", &setCreationDate)
                             .method("creationDate", &creationDate)
                             .method("setModificationDate:", &setModificationDate)
                             .method("modificationDate", &modificationDate)
                             .registerClass();
    if (want("NoteBody"))
        g_classes.body = runtime::ClassBuilder("NoteBody", "NSObject")
                             .instancesOf<BodyObject>()
                             .method("setContent:", &setContent)
                             .method("content", &content)
                             .method("setOwner:", &setOwner)
                             .method("owner", &owner)
                             .registerClass();
}

} // namespace notes
