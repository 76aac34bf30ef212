#pragma once
// The address book file: people with their phone numbers and e-mail addresses, and the favourites
// list, in one SQLite database at kAddressBookPath. Schema (the multi-values keep their order by
// UID; the favourites by `ordering`):
//
//   ABPerson     (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, DisplayName TEXT NOT NULL)
//   ABMultiValue (UID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL,
//                 property INTEGER NOT NULL,  -- kPhoneProperty or kEmailProperty
//                 value TEXT NOT NULL)
//   ABFavorite   (ordering INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL)
//
// A person's record number is its ROWID; favourites point at people by it.

#include "platform/services/database/Database.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace addressbook {

inline constexpr const char* kAddressBookPath = "/var/mobile/Library/AddressBook/AddressBook.sqlitedb";
inline constexpr std::int64_t kPhoneProperty = 3;
inline constexpr std::int64_t kEmailProperty = 4;

struct PersonRecord {
    std::int32_t recordID = 0;
    std::string displayName;
    std::vector<std::string> phoneNumbers; // in the book's order
    std::vector<std::string> emails;
};

struct FavoriteRecord {
    std::int32_t recordID = 0;
    std::string displayName;
};

// Every person of one read, with all their texts in one buffer: a book of 10,000 people costs a
// handful of allocations instead of several per person. `IMPerson` objects share one; readPeople
// copies it out record by record.
class PeopleSnapshot {
public:
    std::size_t size() const { return m_people.size(); }
    std::int32_t recordID(std::size_t person) const { return m_people[person].recordID; }
    std::string_view displayName(std::size_t person) const { return text(m_people[person].name); }
    std::vector<std::string> phoneNumbers(std::size_t person) const { return values(person, kPhoneProperty); }
    std::vector<std::string> emails(std::size_t person) const { return values(person, kEmailProperty); }
    PersonRecord record(std::size_t person) const;

private:
    friend std::optional<PeopleSnapshot> readPeopleSnapshot(const std::string&);
    // Offsets of 32 bits keep the tables small; a book whose texts pass 4 GB is not read.
    static constexpr std::uint32_t kNoValue = UINT32_MAX;
    struct Text {
        std::uint32_t at = 0, size = 0; // in m_texts
    };
    struct Person {
        std::int32_t recordID = 0;
        Text name;
        std::uint32_t firstValue = kNoValue, lastValue = kNoValue; // a chain through m_values
    };
    struct Value {
        Text text;
        std::uint32_t next = kNoValue; // the person's next value in the book's order
        std::int64_t property = 0;
    };
    std::string_view text(Text t) const { return std::string_view(m_texts).substr(t.at, t.size); }
    std::vector<std::string> values(std::size_t person, std::int64_t property) const;

    std::string m_texts;
    std::vector<Person> m_people; // by record number
    std::vector<Value> m_values;  // in the book's order
};

// Read from the file the device path names, read-only, at one moment. Nothing when the file is
// missing or cannot be read whole (empty, corrupt, another kind of database, locked by a writer).
// Rows whose record number does not fit the platform's 32-bit record numbers are left out, as are
// favourites whose person is gone.
std::optional<PeopleSnapshot> readPeopleSnapshot(const std::string& devicePath = kAddressBookPath);
std::optional<std::vector<PersonRecord>> readPeople(const std::string& devicePath = kAddressBookPath);
std::optional<std::vector<FavoriteRecord>> readFavorites(const std::string& devicePath = kAddressBookPath);

// Fills a book (the command's side). Every add runs inside the writer's transaction; nothing
// reaches the file before commit().
class AddressBookWriter {
public:
    // Opens (or creates) the file at a host path and makes the tables; nothing when the file is not
    // a database or cannot be written.
    static std::optional<AddressBookWriter> open(const std::string& hostPath);

    // Answers the new person's record number; nothing when it could not be written.
    std::optional<std::int32_t> addPerson(const std::string& displayName, const std::vector<std::string>& phoneNumbers,
        const std::vector<std::string>& emails);
    bool addFavorite(std::int32_t recordID);
    bool commit();
    std::string errorMessage() const { return m_db.errorMessage(); }

private:
    AddressBookWriter(services::Database db) : m_db(std::move(db)) { }
    services::Database m_db;
    std::optional<services::Statement> m_person, m_value, m_favorite;
};

} // namespace addressbook
