#pragma once

#include <cstddef>
#include <limits>

namespace zserver {

class SqlConnection;

// Creates the tables of an empty database and upgrades an older one step by step (in SQLite
// PRAGMA user_version holds the step reached; PostgreSQL has steps of its own, PgSchema).
class Schema {
public:
    // The latest SQLite step.
    static std::size_t latest();
    // Brings the database to step `upTo` (the latest by default; tests stop earlier to make a
    // database as an older server left it).
    static void migrate(SqlConnection& connection,
                        std::size_t upTo = std::numeric_limits<std::size_t>::max());
};

} // namespace zserver
