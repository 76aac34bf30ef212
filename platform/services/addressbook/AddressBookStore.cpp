#include "platform/services/addressbook/AddressBookStore.h"

#include <limits>
#include <unordered_map>

namespace addressbook {

using services::Database;
using services::Statement;
using Step = services::Statement::Step;

namespace {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, DisplayName TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ABMultiValue (UID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL,
    property INTEGER NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ABFavorite (ordering INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL);
)sql";

bool fitsRecordID(std::int64_t id) { return id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max(); }

} // namespace

std::optional<std::vector<PersonRecord>> readPeople(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    services::ReadTransaction moment(*db);
    auto people = db->prepare("SELECT ROWID, DisplayName FROM ABPerson ORDER BY ROWID");
    auto values = db->prepare("SELECT record_id, property, value FROM ABMultiValue ORDER BY UID");
    if (!moment.isOpen() || !people || !values)
        return std::nullopt;

    std::vector<PersonRecord> out;
    Step step;
    while ((step = people->step()) == Step::Row) {
        std::int64_t id = people->integer(0);
        if (fitsRecordID(id))
            out.push_back({ std::int32_t(id), people->text(1), {}, {} });
    }
    if (step != Step::Done)
        return std::nullopt;

    // Values in the book's order (a plain scan of the table), each to its person.
    std::unordered_map<std::int64_t, std::size_t> index;
    index.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        index.emplace(out[i].recordID, i);
    while ((step = values->step()) == Step::Row) {
        auto person = index.find(values->integer(0));
        if (person == index.end())
            continue; // values of no person
        std::int64_t property = values->integer(1);
        if (property == kPhoneProperty)
            out[person->second].phoneNumbers.push_back(values->text(2));
        else if (property == kEmailProperty)
            out[person->second].emails.push_back(values->text(2));
    }
    if (step != Step::Done)
        return std::nullopt;
    return out;
}

std::optional<std::vector<FavoriteRecord>> readFavorites(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    auto favorites = db->prepare("SELECT ABPerson.ROWID, ABPerson.DisplayName FROM ABFavorite "
                                 "JOIN ABPerson ON ABPerson.ROWID = ABFavorite.record_id ORDER BY ABFavorite.ordering");
    if (!favorites)
        return std::nullopt;
    std::vector<FavoriteRecord> out;
    Step step;
    while ((step = favorites->step()) == Step::Row) {
        std::int64_t id = favorites->integer(0);
        if (fitsRecordID(id))
            out.push_back({ std::int32_t(id), favorites->text(1) });
    }
    if (step != Step::Done)
        return std::nullopt;
    return out;
}

std::optional<AddressBookWriter> AddressBookWriter::open(const std::string& hostPath)
{
    auto db = Database::openForWriting(hostPath);
    if (!db || !db->execute(kSchema) || !db->execute("BEGIN IMMEDIATE"))
        return std::nullopt;
    AddressBookWriter writer(std::move(*db));
    writer.m_person = writer.m_db.prepare("INSERT INTO ABPerson (DisplayName) VALUES (?1)");
    writer.m_value = writer.m_db.prepare("INSERT INTO ABMultiValue (record_id, property, value) VALUES (?1, ?2, ?3)");
    writer.m_favorite = writer.m_db.prepare("INSERT INTO ABFavorite (record_id) VALUES (?1)");
    if (!writer.m_person || !writer.m_value || !writer.m_favorite)
        return std::nullopt;
    return writer;
}

std::optional<std::int32_t> AddressBookWriter::addPerson(const std::string& displayName,
    const std::vector<std::string>& phoneNumbers, const std::vector<std::string>& emails)
{
    m_person->reset();
    if (!m_person->bind(1, displayName) || m_person->step() != Step::Done)
        return std::nullopt;
    std::int64_t id = m_db.lastInsertRowID();
    if (!fitsRecordID(id))
        return std::nullopt;
    auto addValues = [&](std::int64_t property, const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            m_value->reset();
            if (!m_value->bind(1, id) || !m_value->bind(2, property) || !m_value->bind(3, text) || m_value->step() != Step::Done)
                return false;
        }
        return true;
    };
    if (!addValues(kPhoneProperty, phoneNumbers) || !addValues(kEmailProperty, emails))
        return std::nullopt;
    return std::int32_t(id);
}

bool AddressBookWriter::addFavorite(std::int32_t recordID)
{
    m_favorite->reset();
    return m_favorite->bind(1, std::int64_t(recordID)) && m_favorite->step() == Step::Done;
}

bool AddressBookWriter::commit()
{
    // Statements are finished first so that COMMIT is not held up by them.
    m_person.reset();
    m_value.reset();
    m_favorite.reset();
    return m_db.execute("COMMIT");
}

} // namespace addressbook
