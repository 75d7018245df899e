#pragma once

#include <cstddef>

namespace zserver {

class SqlConnection;

// Brings a PostgreSQL database to the latest schema step (schema_version holds the step
// reached). Server processes that start together take turns: the first migrates while the
// others wait on the migration lock, then find the schema current.
class PgSchema {
public:
    static std::size_t latest();
    static void migrate(SqlConnection& connection, std::size_t upTo);
};

} // namespace zserver
