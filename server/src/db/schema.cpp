#include "db/schema.h"

#include "db/pg_schema.h"
#include "db/schema_steps.h"
#include "db/sql_connection.h"
#include "db/sql_transaction.h"

#include <algorithm>
#include <stdexcept>

namespace zserver {

namespace {

// A step may rebuild a table that others refer to. While it runs, references are not enforced
// (dropping the old table would otherwise take the rows that refer to it along); they are checked
// before the step commits instead.
class ReferencesChecked {
public:
    explicit ReferencesChecked(SqlConnection& connection) : m_connection(connection) {
        m_connection.execConstant("PRAGMA foreign_keys=OFF");
    }
    ~ReferencesChecked() {
        try {
            m_connection.execConstant("PRAGMA foreign_keys=ON");
        } catch (...) {
            // The connection reports the failure on its next use.
        }
    }
    ReferencesChecked(const ReferencesChecked&) = delete;
    ReferencesChecked& operator=(const ReferencesChecked&) = delete;

    void verify() {
        if (m_connection.prepare("PRAGMA foreign_key_check").step())
            throw std::runtime_error("a schema step left rows that refer to nothing");
    }

private:
    SqlConnection& m_connection;
};

} // namespace

std::size_t Schema::latest() {
    return SchemaSteps::all().size();
}

void Schema::migrate(SqlConnection& connection, std::size_t upTo) {
    if (connection.dialect() == SqlConnection::Dialect::Postgres) {
        PgSchema::migrate(connection, upTo);
        return;
    }
    std::size_t version = 0;
    {
        auto versionQuery = connection.prepare("PRAGMA user_version");
        versionQuery.step();
        version = std::size_t(versionQuery.integer(0));
    }
    const std::size_t target = std::min(upTo, latest());
    if (version >= target)
        return;
    ReferencesChecked references(connection);
    for (; version < target; ++version) {
        SqlTransaction transaction(connection);
        connection.execConstant(SchemaSteps::all()[version].c_str());
        references.verify();
        // user_version takes no bound parameter; the value is our own loop counter.
        connection.prepare("PRAGMA user_version = " + std::to_string(version + 1)).run();
        transaction.commit();
    }
}

} // namespace zserver
