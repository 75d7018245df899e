#include "db/schema.h"

#include "db/sql_connection.h"
#include "db/sql_transaction.h"

#include <array>

namespace zserver {

namespace {

// Step N brings user_version from N to N + 1. Steps are only ever appended.
constexpr std::array<const char*, 2> Steps{
    R"SQL(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    username TEXT NOT NULL,
    username_key TEXT NOT NULL UNIQUE,
    email TEXT,
    password_hash TEXT,
    role TEXT NOT NULL CHECK (role IN ('SUPER_ADMIN', 'ADMIN', 'USER')),
    profile_file_id TEXT,
    profile_file_name TEXT,
    last_activity TEXT,
    app_version TEXT,
    mobile INTEGER,
    created_at TEXT NOT NULL
);
CREATE INDEX users_by_activity ON users (last_activity);
CREATE TABLE revoked_tokens (
    jti TEXT PRIMARY KEY,
    expires_at INTEGER NOT NULL
);
CREATE TABLE files (
    id TEXT PRIMARY KEY,
    format TEXT NOT NULL,
    bytes INTEGER NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    created_at TEXT NOT NULL
);
CREATE TABLE meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
)SQL",
    // Bundles and workflows share one name space: a workflow is a folder whose name starts with
    // the workflow prefix, and an upload decides by the name which one it fills.
    R"SQL(
CREATE TABLE bundles (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    kind TEXT NOT NULL CHECK (kind IN ('bundle', 'workflow')),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX bundles_by_change ON bundles (kind, updated_at, id);
CREATE TABLE pictures (
    id INTEGER PRIMARY KEY,
    bundle_id TEXT NOT NULL REFERENCES bundles (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    file_id TEXT NOT NULL REFERENCES files (id),
    username TEXT,
    broke INTEGER NOT NULL DEFAULT 0,
    solved INTEGER NOT NULL DEFAULT 0,
    trashed INTEGER NOT NULL DEFAULT 0,
    position INTEGER NOT NULL,
    title TEXT,
    description TEXT,
    created_at TEXT NOT NULL,
    UNIQUE (bundle_id, name)
);
CREATE INDEX pictures_by_bundle ON pictures (bundle_id, position);
)SQL"};

} // namespace

void Schema::migrate(SqlConnection& connection) {
    auto versionQuery = connection.prepare("PRAGMA user_version");
    versionQuery.step();
    std::size_t version = std::size_t(versionQuery.integer(0));
    for (; version < Steps.size(); ++version) {
        SqlTransaction transaction(connection);
        connection.execConstant(Steps[version]);
        // user_version takes no bound parameter; the value is our own loop counter.
        connection.prepare("PRAGMA user_version = " + std::to_string(version + 1)).run();
        transaction.commit();
    }
}

} // namespace zserver
