#pragma once

#include <string>

// The store of one test server. Run under scripts/with-postgres.sh (ZELMO_TEST_POSTGRES set), a
// fresh PostgreSQL database of the private cluster, dropped again at the end; otherwise nothing,
// and the server keeps DIR/zelmo.db.
class TestDatabase {
public:
    // With `sharing`, the database of that one (several server processes on one database); it
    // stays the other's to drop.
    explicit TestDatabase(const TestDatabase* sharing = nullptr);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Whether the tests run against PostgreSQL.
    static bool postgres();
    // What ZelmoServer is given: empty for SQLite, else the database's URI.
    const std::string& location() const { return m_location; }

private:
    std::string m_name;
    std::string m_location;
};
