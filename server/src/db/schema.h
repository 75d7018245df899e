#pragma once

namespace zserver {

class SqlConnection;

// Creates the tables of an empty database and upgrades an older one step by step
// (PRAGMA user_version holds the step reached).
class Schema {
public:
    static void migrate(SqlConnection& connection);
};

} // namespace zserver
