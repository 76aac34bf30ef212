#include "platform/services/database/Database.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/Utf8.h"

#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace services {

namespace {

// A value over this size is refused by SQLite (the statement fails): a hostile file cannot make a
// reader allocate without bound. Real names and addresses are far smaller.
constexpr int kMaxValueBytes = 4 << 20;
// VM work a read connection may do, in thousands of steps (the progress handler's period). A read
// visits each row a few times and a row takes at least a few bytes of the file, so sixteen steps
// per byte of the file (and never fewer than a million) is many times what an honest file needs,
// while a schema made to loop (a recursive view) is stopped after that much work.
constexpr int kProgressPeriod = 1000;
constexpr std::int64_t kStepsPerByte = 16;
constexpr std::int64_t kMinimumBudget = 1000;

int spendBudget(void* budget)
{
    auto* left = static_cast<std::int64_t*>(budget);
    return --*left < 0 ? 1 : 0; // non-zero interrupts the statement
}

// The size of a regular file; nothing for anything else.
std::optional<std::int64_t> regularFileSize(const std::string& hostPath)
{
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return std::int64_t(info.st_size);
}

// A file in write-ahead-log mode whose log is gone (the last writer closed it cleanly) holds its
// whole content itself. Opened the usual way, a reader of such a file would create the "-wal"
// and "-shm" files beside it; opened as immutable it reads the file alone and creates nothing.
bool isIdleWriteAheadLogFile(const std::string& hostPath)
{
    char header[20] = {};
    std::FILE* f = std::fopen(hostPath.c_str(), "rb");
    if (!f)
        return false;
    std::size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    // Bytes 18 and 19: the versions to read and write, 2 meaning write-ahead log.
    bool wal = n == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2;
    struct stat info {};
    return wal && ::lstat((hostPath + "-wal").c_str(), &info) != 0;
}

// "file:" URI of a path: every byte outside the unreserved characters and "/" percent-encoded,
// so that "?", "#" and "%" in a folder name stay part of the path.
std::string fileURI(const std::string& hostPath)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : hostPath) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

} // namespace

void Statement::Finalize::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
void Database::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

bool Statement::bind(int index, std::int64_t value) { return sqlite3_bind_int64(m_statement.get(), index, value) == SQLITE_OK; }

bool Statement::bind(int index, std::string_view value)
{
    return sqlite3_bind_text64(m_statement.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool Statement::bind(int index, double value) { return sqlite3_bind_double(m_statement.get(), index, value) == SQLITE_OK; }

Statement::Step Statement::step()
{
    switch (sqlite3_step(m_statement.get())) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

bool Statement::reset()
{
    sqlite3_clear_bindings(m_statement.get());
    return sqlite3_reset(m_statement.get()) == SQLITE_OK;
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_statement.get(), column); }

double Statement::real(int column) const { return sqlite3_column_double(m_statement.get(), column); }

std::string Statement::text(int column) const
{
    std::string out;
    appendText(column, out);
    return out;
}

void Statement::appendText(int column, std::string& out) const
{
    if (const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column)))
        foundation::appendRepairedUTF8(out, std::string_view(bytes, std::size_t(sqlite3_column_bytes(m_statement.get(), column))));
}

bool Statement::isNull(int column) const { return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL; }

std::optional<Database> Database::openReadOnly(const std::string& hostPath)
{
    // SQLite would take a missing file for an empty database only when creating; a folder or a
    // device node is refused here before SQLite sees it.
    auto size = regularFileSize(hostPath);
    if (!size)
        return std::nullopt;
    sqlite3* raw = nullptr;
    int status = isIdleWriteAheadLogFile(hostPath)
        ? sqlite3_open_v2((fileURI(hostPath) + "?immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI, nullptr)
        : sqlite3_open_v2(hostPath.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    Database db;
    db.m_db.reset(raw);
    if (status != SQLITE_OK)
        return std::nullopt;
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
    // Views and triggers of the file must not run functions with side effects; the schema is
    // checked for corruption as a writer would.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    db.m_budget = std::make_unique<std::int64_t>(std::max(kMinimumBudget, *size * kStepsPerByte / kProgressPeriod));
    sqlite3_progress_handler(raw, kProgressPeriod, &spendBudget, db.m_budget.get());
    return db;
}

std::optional<Database> Database::openReadOnlyAtDevicePath(const std::string& devicePath)
{
    auto path = foundation::hostPath(devicePath);
    return path ? openReadOnly(*path) : std::nullopt;
}

std::optional<Database> Database::openForWriting(const std::string& hostPath, WriteOptions options)
{
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (options.create == WriteOptions::Create::Yes ? SQLITE_OPEN_CREATE : 0);
    int status = sqlite3_open_v2(hostPath.c_str(), &raw, flags, nullptr);
    Database db;
    db.m_db.reset(raw);
    if (status != SQLITE_OK)
        return std::nullopt;
    // Another writer (a second command, or a program saving a note) gets a moment.
    sqlite3_busy_timeout(raw, options.busyMilliseconds);
    return db;
}

std::optional<Database> Database::openForWriting(const std::string& hostPath) { return openForWriting(hostPath, WriteOptions {}); }

std::optional<Statement> Database::prepare(std::string_view fixedText)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), fixedText.data(), int(fixedText.size()), &raw, nullptr) != SQLITE_OK || !raw) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    Statement s;
    s.m_statement.reset(raw);
    return s;
}

bool Database::execute(const char* fixedText) { return sqlite3_exec(m_db.get(), fixedText, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::int64_t Database::lastInsertRowID() const { return sqlite3_last_insert_rowid(m_db.get()); }

std::string Database::errorMessage() const { return m_db ? sqlite3_errmsg(m_db.get()) : "out of memory"; }

} // namespace services
