#pragma once

#include "db/sql_connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zserver {

// A fixed pool of connections to the store: the SQLite file DIR/zelmo.db, or a PostgreSQL
// database that several server processes share. A worker thread borrows one for the span of a
// request's database work and never holds it while hashing a password or scaling a picture.
class Database {
public:
    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<SqlConnection> connection);
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& operator*() const { return *m_connection; }
        SqlConnection* operator->() const { return m_connection.get(); }

    private:
        Database* m_owner;
        std::unique_ptr<SqlConnection> m_connection;
    };

    // Opens the pool and brings the schema up to date. `location` is the SQLite file or a
    // PostgreSQL URI (see isPostgres). Throws when the store cannot be used.
    Database(const std::string& location, int poolSize);

    // postgresql://… or postgres://…
    static bool isPostgres(const std::string& location);

    Lease acquire();
    // Whether other server processes may use the store too (PostgreSQL).
    bool shared() const { return isPostgres(m_location); }

private:
    std::unique_ptr<SqlConnection> open() const;
    void giveBack(std::unique_ptr<SqlConnection> connection);

    std::string m_location;
    std::mutex m_mutex;
    std::condition_variable m_available;
    std::vector<std::unique_ptr<SqlConnection>> m_idle;
};

} // namespace zserver
