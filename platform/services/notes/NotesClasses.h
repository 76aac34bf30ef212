#pragma once
// The Notes store as programs reach it, by class name through the runtime. A program makes a
// context, inserts a "Note" and a "NoteBody" into its object context, fills them and saves:
//
//   "NoteContext" (NSObject)
//     "enableChangeLogging:"     void(bool)
//     "managedObjectContext"     runtime::Object*()      the context's object context (it owns it)
//     "defaultStoreForNewNote"   runtime::Object*()      a "NoteStore" (the context owns it)
//     "nextIndex"                std::int64_t()          the integer identifier a new note takes
//     "saveOutsideApp:"          bool(std::string* error) writes every note inserted since the last
//                                                        save, in one transaction; on failure NO,
//                                                        the reason in *error when one is asked
//                                                        for, and the notes stay unsaved
//   "NoteStore" (NSObject)   "storeId" std::int64_t(), "name" std::string()
//   "NSManagedObjectContext" (NSObject)   owns the objects inserted into it
//   "NSEntityDescription" (NSObject)
//     class "insertNewObjectForEntityForName:inManagedObjectContext:"
//                                runtime::Object*(std::string entity, runtime::Object* context)
//                                a new "Note" or "NoteBody" owned by the context; nothing for
//                                another entity or no context
//   "Note" (NSObject): "setStore:" / "store" (a "NoteStore"), "setIntegerId:" / "integerId"
//     (std::int64_t), "setTitle:" / "title", "setSummary:" / "summary" (std::string), "setBody:" /
//     "body" (a "NoteBody"), "setCreationDate:" / "creationDate", "setModificationDate:" /
//     "modificationDate" (double, seconds since 1970)
//   "NoteBody" (NSObject): "setContent:" / "content" (std::string, HTML), "setOwner:" / "owner"
//     (a "Note")
//
// The store is the file at notes::kNotesStorePath in the device root; reading it never changes it.

#include <functional>
#include <string_view>

namespace notes {

// Registers the classes the filter wants (all when it is empty), so that a device can lack the
// Notes framework. Registering twice does nothing more.
void registerNotesClasses(const std::function<bool(std::string_view className)>& wanted = {});

} // namespace notes
