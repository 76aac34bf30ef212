#pragma once
// Another program holding a phone database: a connection that begins a transaction (and with it a
// lock) when made and rolls it back when it goes. Link SQLite to use it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace ombrel::testing {

class Holder {
public:
    Holder(const std::string& hostPath, const char* begin)
    {
        sqlite3_open(hostPath.c_str(), &m_db);
        EXPECT_EQ(sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    ~Holder()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    sqlite3* m_db = nullptr;
};

} // namespace ombrel::testing
