#pragma once
// The phone's databases are SQLite files in the device root. This is the one door to them:
// statements are prepared from fixed texts and take their values through bound parameters, never
// through text put together at run time.
//
// Readers open a file read-only and bounded: a missing, empty, corrupt or locked file, or a hostile
// one (huge values, a schema that loops), gives an error value, never a crash, a hang or a change
// to the file. Writers (the command filling a device) open it read-write.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace services {

class Statement {
public:
    enum class Step { Row, Done, Error };

    // Parameters count from 1, as in the statement text ("?1").
    bool bind(int index, std::int64_t);
    bool bind(int index, std::string_view);
    bool bind(int index, double);
    Step step();
    bool reset(); // clears the bindings too

    // Columns count from 0. Text comes back as valid UTF-8 (bad sequences become U+FFFD); NULL
    // reads as 0 or the empty text.
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // The same text appended to `out`, for readers that keep many texts in one buffer.
    void appendText(int column, std::string& out) const;
    bool isNull(int column) const;

private:
    friend class Database;
    struct Finalize {
        void operator()(sqlite3_stmt*) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
};

class Database {
public:
    // Nothing when the file is missing or not a regular file, or SQLite refuses it. Reading never
    // creates or changes a file; a writer holding the file exclusively makes reads fail at once
    // rather than wait.
    static std::optional<Database> openReadOnly(const std::string& hostPath);
    // The same for a device path (in the device root); nothing when it maps nowhere.
    static std::optional<Database> openReadOnlyAtDevicePath(const std::string& devicePath);
    struct WriteOptions {
        enum class Create { No, Yes } create = Create::Yes;
        // How long a write waits for another writer before it fails with "database is locked".
        int busyMilliseconds = 2000;
    };
    // Creates the file when missing, unless told not to.
    static std::optional<Database> openForWriting(const std::string& hostPath, WriteOptions);
    static std::optional<Database> openForWriting(const std::string& hostPath);

    // Only fixed statement texts: values go through Statement::bind.
    std::optional<Statement> prepare(std::string_view fixedText);
    // Runs fixed statements without parameters (schema, BEGIN, COMMIT).
    bool execute(const char* fixedText);
    std::int64_t lastInsertRowID() const;
    std::string errorMessage() const;

private:
    struct Close {
        void operator()(sqlite3*) const;
    };
    std::unique_ptr<sqlite3, Close> m_db;
    std::unique_ptr<std::int64_t> m_budget; // read connections: VM work left, in thousands of steps
};

// A read that sees one moment of the file: BEGIN on construction, COMMIT on destruction.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db) : m_db(db), m_open(db.execute("BEGIN")) { }
    ~ReadTransaction()
    {
        if (m_open)
            m_db.execute("COMMIT");
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool isOpen() const { return m_open; }

private:
    Database& m_db;
    bool m_open;
};

} // namespace services
