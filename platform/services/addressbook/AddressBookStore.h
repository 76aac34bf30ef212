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

#include <cstdint>
#include <optional>
#include <string>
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

// Read from the file the device path names, read-only, at one moment. Nothing when the file is
// missing or cannot be read whole (empty, corrupt, another kind of database, locked by a writer).
// Rows whose record number does not fit the platform's 32-bit record numbers are left out, as are
// favourites whose person is gone.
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
