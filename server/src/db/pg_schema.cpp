#include "db/pg_schema.h"

#include "db/pg_schema_steps.h"
#include "db/session_lock.h"
#include "db/sql_connection.h"
#include "db/sql_transaction.h"

#include <algorithm>

namespace zserver {

std::size_t PgSchema::latest() {
    return PgSchemaSteps::all().size();
}

void PgSchema::migrate(SqlConnection& connection, std::size_t upTo) {
    SessionLock lock(connection, SessionLock::Key::Migration);
    connection.execConstant("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    std::size_t version = 0;
    {
        auto query = connection.prepare("SELECT max(version) FROM schema_version");
        if (query.step() && !query.isNull(0))
            version = std::size_t(query.integer(0));
    }
    const std::size_t target = std::min(upTo, latest());
    for (; version < target; ++version) {
        SqlTransaction transaction(connection);
        connection.execConstant(PgSchemaSteps::all()[version].c_str());
        auto note = connection.prepare("INSERT INTO schema_version (version) VALUES (?)");
        note.bindAll(std::int64_t(version + 1));
        note.run();
        transaction.commit();
    }
}

} // namespace zserver
