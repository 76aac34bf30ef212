/*
 * Reads and writes the address book database. readPeopleSnapshot runs three queries inside one
 * read transaction: it copies every name, phone number and e-mail address into a single text
 * buffer and links each person's values into a chain by index. readPeople expands a snapshot into
 * PersonRecords, and readFavorites joins the favourites to people in favourite order.
 * AddressBookWriter creates the tables and opens an immediate transaction. Its three prepared
 * inserts are reused by every add until commit finishes them and commits.
 */
#include "platform/services/addressbook/AddressBookStore.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace addressbook {

using services::Database;
using services::Statement;
using Step = services::Statement::Step;

namespace {

// Run as one script on every open for writing; IF NOT EXISTS lets an existing book keep its rows.
// AUTOINCREMENT never reuses numbers, which is why the max query below bounds the row counts.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, DisplayName TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ABMultiValue (UID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL,
    property INTEGER NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ABFavorite (ordering INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER NOT NULL);
)sql";

// At most 131072 (1 << 17) rows of each table are reserved ahead; larger tables still load,
// growing as they go.
constexpr std::int64_t kMostRowsReserved = 1 << 17;
constexpr std::size_t kTextBytesReservedPerRow = 32;

// SQLite row numbers are 64-bit and the platform's record numbers 32-bit; this range check is what
// every reader and the writer apply.
bool fitsRecordID(std::int64_t id) { return id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max(); }

} // namespace

std::optional<PeopleSnapshot> readPeopleSnapshot(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    // All three queries see the book at one moment, so the values read belong to the same set of
    // people that was read.
    services::ReadTransaction moment(*db);
    auto people = db->prepare("SELECT ROWID, DisplayName FROM ABPerson ORDER BY ROWID");
    auto values = db->prepare("SELECT record_id, property, value FROM ABMultiValue ORDER BY UID");
    // The highest numbers bound the row counts (AUTOINCREMENT) and are read from the tables' last
    // pages, where counting would walk them all.
    auto bounds = db->prepare("SELECT (SELECT max(ROWID) FROM ABPerson), (SELECT max(UID) FROM ABMultiValue)");
    // A failure to begin the transaction, prepare any query or get the bounds row gives nothing
    // rather than a partial book.
    if (!moment.isOpen() || !people || !values || !bounds || bounds->step() != Step::Row)
        return std::nullopt;

    // Room made once from those bounds: growing the tables row by row would copy them again and
    // again into fresh memory. Pages reserved but not filled cost nothing; a count that a damaged
    // file inflates reserves no more than a bounded amount.
    auto capped = [](std::int64_t rows) { return std::size_t(std::clamp<std::int64_t>(rows, 0, kMostRowsReserved)); };
    PeopleSnapshot out;
    out.m_people.reserve(capped(bounds->integer(0)));
    out.m_values.reserve(capped(bounds->integer(1)));
    // For example, bounds of 1000 people and 3000 values reserve 32 × 4000 = 128000 text bytes.
    out.m_texts.reserve(kTextBytesReservedPerRow * (capped(bounds->integer(0)) + capped(bounds->integer(1))));
    // Appends a column's text to the buffer; nothing when the buffer would outgrow its offsets.
    auto appendText = [&](const services::Statement& row, int column) -> std::optional<PeopleSnapshot::Text> {
        std::size_t at = out.m_texts.size();
        row.appendText(column, out.m_texts);
        // Checked on the buffer's end after appending, so every stored offset and size fits in 32
        // bits and stays below kNoValue; a text that crosses the limit rejects the whole read.
        if (out.m_texts.size() >= PeopleSnapshot::kNoValue)
            return std::nullopt;
        return PeopleSnapshot::Text { std::uint32_t(at), std::uint32_t(out.m_texts.size() - at) };
    };
    Step step;
    while ((step = people->step()) == Step::Row) {
        // Rows come in ROWID order, so m_people ends up sorted by record number, which the
        // lower_bound in personWith relies on.
        std::int64_t id = people->integer(0);
        // A skipped person is never found by personWith, so that person's values are dropped as
        // well.
        if (!fitsRecordID(id))
            continue;
        auto name = appendText(*people, 1);
        if (!name)
            return std::nullopt;
        out.m_people.push_back({ std::int32_t(id), *name });
    }
    // A step that ends in an error instead of Done, such as a busy or damaged file, rejects the
    // whole read.
    if (step != Step::Done)
        return std::nullopt;

    // Values in the book's order (a plain scan of the table), each chained to its person, found by
    // record number among the people, who came in that order. A person's values usually follow
    // each other, or the previous person's, so the last person found is tried first.
    auto byRecordID = [](const PeopleSnapshot::Person& p, std::int64_t id) { return p.recordID < id; };
    auto last = out.m_people.begin();
    // Tries the last person found, then the one after it, then a binary search; only a hit moves
    // last. For values of ids 1, 1, 2, 5 with people 1, 2, 5: both 1s hit last, 2 hits next and
    // becomes last, and 5 is found by search.
    auto personWith = [&](std::int64_t id) {
        if (last != out.m_people.end() && last->recordID == id)
            return last;
        if (last != out.m_people.end() && std::next(last) != out.m_people.end() && std::next(last)->recordID == id)
            return ++last;
        auto found = std::lower_bound(out.m_people.begin(), out.m_people.end(), id, byRecordID);
        return found != out.m_people.end() && found->recordID == id ? (last = found) : out.m_people.end();
    };
    while ((step = values->step()) == Step::Row) {
        std::int64_t property = values->integer(1);
        // Properties other than phone and e-mail are skipped before any lookup.
        if (property != kPhoneProperty && property != kEmailProperty)
            continue;
        auto person = personWith(values->integer(0));
        if (person == out.m_people.end())
            continue; // values of no person
        auto text = appendText(*values, 2);
        // The value count is capped too, so every index stays below kNoValue.
        if (!text || out.m_values.size() >= PeopleSnapshot::kNoValue)
            return std::nullopt;
        auto index = std::uint32_t(out.m_values.size());
        out.m_values.push_back({ *text, PeopleSnapshot::kNoValue, property });
        (person->lastValue == PeopleSnapshot::kNoValue ? person->firstValue : out.m_values[person->lastValue].next) = index;
        person->lastValue = index;
    }
    if (step != Step::Done)
        return std::nullopt;
    return out;
}

std::vector<std::string> PeopleSnapshot::values(std::size_t person, std::int64_t property) const
{
    std::vector<std::string> out;
    // Phones and e-mails share one chain in UID order; the walk keeps only the asked property.
    for (std::uint32_t i = m_people[person].firstValue; i != kNoValue; i = m_values[i].next)
        if (m_values[i].property == property)
            out.emplace_back(text(m_values[i].text));
    return out;
}

PersonRecord PeopleSnapshot::record(std::size_t person) const
{
    // Copies the record out of the shared buffer, so it outlives the snapshot.
    return { recordID(person), std::string(displayName(person)), phoneNumbers(person), emails(person) };
}

std::optional<std::vector<PersonRecord>> readPeople(const std::string& devicePath)
{
    std::optional<PeopleSnapshot> snapshot = readPeopleSnapshot(devicePath);
    if (!snapshot)
        return std::nullopt;
    std::vector<PersonRecord> out;
    out.reserve(snapshot->size());
    for (std::size_t i = 0; i < snapshot->size(); ++i)
        out.push_back(snapshot->record(i));
    return out;
}

std::optional<std::vector<FavoriteRecord>> readFavorites(const std::string& devicePath)
{
    auto db = Database::openReadOnlyAtDevicePath(devicePath);
    if (!db)
        return std::nullopt;
    // The inner join drops favourites whose person no longer exists; a person favourited twice
    // appears twice.
    auto favorites = db->prepare("SELECT ABPerson.ROWID, ABPerson.DisplayName FROM ABFavorite "
                                 "JOIN ABPerson ON ABPerson.ROWID = ABFavorite.record_id ORDER BY ABFavorite.ordering");
    if (!favorites)
        return std::nullopt;
    std::vector<FavoriteRecord> out;
    Step step;
    while ((step = favorites->step()) == Step::Row) {
        std::int64_t id = favorites->integer(0);
        // Rows whose number does not fit are dropped silently, and the rest keep their order.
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
    // BEGIN IMMEDIATE takes the write lock at once, so every later add runs in this one
    // transaction and nothing reaches the file before COMMIT.
    if (!db || !db->execute(kSchema) || !db->execute("BEGIN IMMEDIATE"))
        return std::nullopt;
    AddressBookWriter writer(std::move(*db));
    // Statements are prepared on the writer's own database, after the database has been moved in.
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
    // Reset before each use, because the statement is reused from the previous add; Done means the
    // insert ran.
    m_person->reset();
    if (!m_person->bind(1, displayName) || m_person->step() != Step::Done)
        return std::nullopt;
    // The new row's ROWID, which is the person's record number.
    std::int64_t id = m_db.lastInsertRowID();
    if (!fitsRecordID(id))
        return std::nullopt;
    // Inserted in vector order, so the UIDs keep that order, and readPeopleSnapshot returns the
    // values in it.
    auto addValues = [&](std::int64_t property, const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            m_value->reset();
            if (!m_value->bind(1, id) || !m_value->bind(2, property) || !m_value->bind(3, text) || m_value->step() != Step::Done)
                return false;
        }
        return true;
    };
    // Phones are inserted before e-mails, so a person's phones get lower UIDs than their e-mails.
    if (!addValues(kPhoneProperty, phoneNumbers) || !addValues(kEmailProperty, emails))
        return std::nullopt;
    return std::int32_t(id);
}

bool AddressBookWriter::addFavorite(std::int32_t recordID)
{
    m_favorite->reset();
    // The number is not checked against ABPerson here; readFavorites' join drops favourites whose
    // person does not exist.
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
