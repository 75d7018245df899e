#pragma once

#include <string>
#include <vector>

namespace zserver {

// The SQL of each PostgreSQL schema step: step N brings schema_version from N to N + 1. The
// first step makes the tables as the SQLite steps left them; a later change of the schema is a
// step appended to both lists. Steps are only ever appended, never changed once released.
class PgSchemaSteps {
public:
    static const std::vector<std::string>& all();
};

} // namespace zserver
