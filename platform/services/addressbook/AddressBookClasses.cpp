/*
 * Registers the address book classes with the runtime and answers their methods from reads of the
 * store. allPeople reads one PeopleSnapshot and gives every IMPerson object a shared pointer to it
 * plus its own index, so each person's getters answer from that one read. entries reads the
 * favourites afresh on every call and moves each record into an ABFavoritesEntry. A class pointer
 * stays null when the filter skipped that class or a class of the same name already existed, and
 * then the calls that make objects of it answer empty lists.
 */
#include "platform/services/addressbook/AddressBookClasses.h"
#include "platform/services/addressbook/AddressBookStore.h"
#include "platform/runtime/Runtime.h"
#include <memory>

namespace addressbook {

namespace {

using runtime::Object;
using runtime::Ref;
using runtime::Sel;

// The people of one `allPeople` share its read of the book.
class Person final : public Object {
public:
    // Shared by every person of one allPeople call; the snapshot is freed when the last of them
    // goes.
    std::shared_ptr<const PeopleSnapshot> book;
    std::size_t index = 0;
};

class FavoritesEntry final : public Object {
public:
    FavoriteRecord record;
};

class FavoritesListManager final : public Object { };

runtime::Class* g_personClass = nullptr;
runtime::Class* g_entryClass = nullptr;
runtime::Class* g_managerClass = nullptr;

// Unchecked casts, valid only for instances of the classes whose instancesOf names that type.
Person* person(Object* self) { return static_cast<Person*>(self); }
FavoritesEntry* entry(Object* self) { return static_cast<FavoritesEntry*>(self); }

// One object of the class (whose instances are T) for each record read; none when nothing could be.
template<class T, class Record>
std::vector<Ref<Object>> objectsFor(std::optional<std::vector<Record>> records, runtime::Class* cls)
{
    std::vector<Ref<Object>> out;
    // A failed read and a missing class both give an empty list, the same as an empty book.
    if (!records || !cls)
        return out;
    out.reserve(records->size());
    for (Record& record : *records) {
        Ref<Object> made = runtime::alloc(cls);
        // The records come by value, so each is moved into its object rather than copied.
        static_cast<T*>(made.get())->record = std::move(record);
        out.push_back(std::move(made));
    }
    return out;
}

std::vector<Ref<Object>> allPeople(Object*, Sel)
{
    std::vector<Ref<Object>> out;
    std::optional<PeopleSnapshot> read = readPeopleSnapshot();
    if (!read || !g_personClass)
        return out;
    auto book = std::make_shared<const PeopleSnapshot>(std::move(*read));
    out.reserve(book->size());
    // Person i holds index i; the snapshot is const and kept alive by every person, so the index
    // stays valid.
    for (std::size_t i = 0; i < book->size(); ++i) {
        Ref<Object> made = runtime::alloc(g_personClass);
        static_cast<Person*>(made.get())->book = book;
        static_cast<Person*>(made.get())->index = i;
        out.push_back(std::move(made));
    }
    return out;
}

// The index is not checked here; it is valid because allPeople only assigns indexes below the
// snapshot's size.
std::int32_t recordID(Object* self, Sel) { return person(self)->book->recordID(person(self)->index); }
std::string personName(Object* self, Sel) { return std::string(person(self)->book->displayName(person(self)->index)); }
std::vector<std::string> phoneNumbers(Object* self, Sel) { return person(self)->book->phoneNumbers(person(self)->index); }
std::vector<std::string> emails(Object* self, Sel) { return person(self)->book->emails(person(self)->index); }

Object* sharedInstance(Object*, Sel)
{
    // Lives as long as the process; it holds nothing, so static destruction has nothing to undo.
    static Object* manager = runtime::alloc(g_managerClass).leak();
    return manager;
}

// Reads the book on every call, so two calls can answer different entries.
std::vector<Ref<Object>> entries(Object*, Sel) { return objectsFor<FavoritesEntry>(readFavorites(), g_entryClass); }

std::string entryName(Object* self, Sel) { return entry(self)->record.displayName; }
std::int32_t abUid(Object* self, Sel) { return entry(self)->record.recordID; }

} // namespace

void registerAddressBookClasses(const std::function<bool(std::string_view)>& wanted)
{
    // A class is registered only when the filter allows it (an empty filter allows all) and no
    // class of that name exists yet; this is why a second registration does nothing.
    auto want = [&](const char* name) { return (!wanted || wanted(name)) && !runtime::lookUpClass(name); };
    if (want("IMPerson"))
        g_personClass = runtime::ClassBuilder("IMPerson", "NSObject")
                            .instancesOf<Person>()
                            .classMethod("allPeople", &allPeople)
                            .method("recordID", &recordID)
                            .method("displayName", &personName)
                            .method("phoneNumbers", &phoneNumbers)
                            .method("emails", &emails)
                            .registerClass();
    // Each class is registered on its own: a manager registered without the entry class answers
    // empty entries, because objectsFor gets a null class.
    if (want("ABFavoritesEntry"))
        g_entryClass = runtime::ClassBuilder("ABFavoritesEntry", "NSObject")
                           .instancesOf<FavoritesEntry>()
                           .method("displayName", &entryName)
                           .method("_abUid", &abUid)
                           .registerClass();
    if (want("ABFavoritesListManager"))
        g_managerClass = runtime::ClassBuilder("ABFavoritesListManager", "NSObject")
                             .instancesOf<FavoritesListManager>()
                             .classMethod("sharedInstance", &sharedInstance)
                             .method("entries", &entries)
                             .registerClass();
}

} // namespace addressbook
