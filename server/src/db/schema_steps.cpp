#include "db/schema_steps.h"

namespace zserver {

namespace {

constexpr const char* Accounts = R"SQL(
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
)SQL";

// Bundles and workflows share one name space: a workflow is a folder whose name starts with
// the workflow prefix, and an upload decides by the name which one it fills.
constexpr const char* Folders = R"SQL(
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
)SQL";

// The lists read a page of folders through an index instead of aggregating every folder with
// its pictures: the folders table keeps its counts, and triggers keep them true on every write
// of a picture, in the same transaction. The counts mean what the aggregate meant: pictures not
// in the archive; of those the broken ones, and of those the ones not solved; archived
// pictures; steps (not archived) with a title and a description.
//
// The table is rebuilt around an INTEGER PRIMARY KEY (`seq`), so that the name index below has
// a row number that VACUUM never changes. `name_key` is the case-folded name (what searches and
// the name order compare).
constexpr const char* CountedFolders = R"SQL(
CREATE TABLE bundles_next (
    seq INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL UNIQUE,
    name_key TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('bundle', 'workflow')),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    picture_count INTEGER NOT NULL DEFAULT 0,
    broken_count INTEGER NOT NULL DEFAULT 0,
    open_broken_count INTEGER NOT NULL DEFAULT 0,
    trashed_count INTEGER NOT NULL DEFAULT 0,
    complete_steps INTEGER NOT NULL DEFAULT 0
);
INSERT INTO bundles_next (id, name, name_key, kind, created_at, updated_at)
    SELECT id, name, zfold(name), kind, created_at, updated_at FROM bundles ORDER BY rowid;
DROP TABLE bundles;
ALTER TABLE bundles_next RENAME TO bundles;
UPDATE bundles SET (picture_count, broken_count, open_broken_count, trashed_count, complete_steps) = (
    SELECT COALESCE(SUM(p.trashed = 0), 0), COALESCE(SUM(p.trashed = 0 AND p.broke = 1), 0),
        COALESCE(SUM(p.trashed = 0 AND p.broke = 1 AND p.solved = 0), 0), COALESCE(SUM(p.trashed = 1), 0),
        COALESCE(SUM(p.trashed = 0 AND length(trim(COALESCE(p.title, ''))) > 0
                     AND length(trim(COALESCE(p.description, ''))) > 0), 0)
    FROM pictures p WHERE p.bundle_id = bundles.id);
CREATE INDEX bundles_by_change ON bundles (kind, updated_at, id);
CREATE INDEX bundles_by_creation ON bundles (kind, created_at, id);
CREATE INDEX bundles_by_name ON bundles (kind, name_key, id);
CREATE INDEX bundles_by_count ON bundles (kind, picture_count, id);

-- Substring search on the folded name: every three characters of it, for searches of three
-- characters or more.
CREATE VIRTUAL TABLE bundle_names USING fts5(
    name_key, content='bundles', content_rowid='seq', tokenize='trigram case_sensitive 1');
INSERT INTO bundle_names (bundle_names) VALUES ('rebuild');
CREATE TRIGGER bundle_names_in AFTER INSERT ON bundles BEGIN
    INSERT INTO bundle_names (rowid, name_key) VALUES (NEW.seq, NEW.name_key);
END;
CREATE TRIGGER bundle_names_out AFTER DELETE ON bundles BEGIN
    INSERT INTO bundle_names (bundle_names, rowid, name_key) VALUES ('delete', OLD.seq, OLD.name_key);
END;
CREATE TRIGGER bundle_names_renamed AFTER UPDATE OF name_key ON bundles BEGIN
    INSERT INTO bundle_names (bundle_names, rowid, name_key) VALUES ('delete', OLD.seq, OLD.name_key);
    INSERT INTO bundle_names (rowid, name_key) VALUES (NEW.seq, NEW.name_key);
END;
)SQL";

// The users list searches names and e-mail addresses the same way: the table is rebuilt around
// a row number of its own and keeps the case-folded address beside the folded name.
constexpr const char* SearchedUsers = R"SQL(
CREATE TABLE users_next (
    seq INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    username TEXT NOT NULL,
    username_key TEXT NOT NULL UNIQUE,
    email TEXT,
    email_key TEXT NOT NULL DEFAULT '',
    password_hash TEXT,
    role TEXT NOT NULL CHECK (role IN ('SUPER_ADMIN', 'ADMIN', 'USER')),
    profile_file_id TEXT,
    profile_file_name TEXT,
    last_activity TEXT,
    app_version TEXT,
    mobile INTEGER,
    created_at TEXT NOT NULL
);
INSERT INTO users_next (id, username, username_key, email, email_key, password_hash, role, profile_file_id,
                        profile_file_name, last_activity, app_version, mobile, created_at)
    SELECT id, username, username_key, email, zfold(COALESCE(email, '')), password_hash, role, profile_file_id,
           profile_file_name, last_activity, app_version, mobile, created_at FROM users ORDER BY rowid;
DROP TABLE users;
ALTER TABLE users_next RENAME TO users;
CREATE INDEX users_by_activity ON users (last_activity);
CREATE VIRTUAL TABLE user_names USING fts5(
    username_key, email_key, content='users', content_rowid='seq', tokenize='trigram case_sensitive 1');
INSERT INTO user_names (user_names) VALUES ('rebuild');
CREATE TRIGGER user_names_in AFTER INSERT ON users BEGIN
    INSERT INTO user_names (rowid, username_key, email_key) VALUES (NEW.seq, NEW.username_key, NEW.email_key);
END;
CREATE TRIGGER user_names_out AFTER DELETE ON users BEGIN
    INSERT INTO user_names (user_names, rowid, username_key, email_key)
        VALUES ('delete', OLD.seq, OLD.username_key, OLD.email_key);
END;
CREATE TRIGGER user_names_renamed AFTER UPDATE OF username_key, email_key ON users BEGIN
    INSERT INTO user_names (user_names, rowid, username_key, email_key)
        VALUES ('delete', OLD.seq, OLD.username_key, OLD.email_key);
    INSERT INTO user_names (rowid, username_key, email_key) VALUES (NEW.seq, NEW.username_key, NEW.email_key);
END;
)SQL";

// Whether a stored picture carries a colour profile other than sRGB, learnt when it is accepted:
// scaled copies of such a picture are converted even where the picture itself is small enough.
// Files stored before are taken as sRGB.
constexpr const char* FileColours = R"SQL(
ALTER TABLE files ADD COLUMN foreign_colours INTEGER NOT NULL DEFAULT 0;
)SQL";

// How one picture row counts in its folder, added (`sign` "+") or taken away ("-"); `row` is NEW
// or OLD. Made from these constants only.
std::string countChange(const char* row, const char* sign) {
    const std::string r = row;
    const std::string present = "(" + r + ".trashed = 0";
    const std::string broken = present + " AND " + r + ".broke = 1";
    auto term = [&](const char* column, const std::string& condition) {
        return std::string(column) + " = " + column + " " + sign + " " + condition;
    };
    return "UPDATE bundles SET " + term("picture_count", present + ")") + ", " +
           term("broken_count", broken + ")") + ", " +
           term("open_broken_count", broken + " AND " + r + ".solved = 0)") + ", " +
           term("trashed_count", "(" + r + ".trashed = 1)") + ", " +
           term("complete_steps", present + " AND length(trim(COALESCE(" + r +
                                      ".title, ''))) > 0 AND length(trim(COALESCE(" + r +
                                      ".description, ''))) > 0)") +
           " WHERE id = " + r + ".bundle_id;\n";
}

// Names are compared without invisible characters (NameMatch), which the unique key keeps: names
// stored before are left as they are, so the similarity key is not unique. A token carries its
// user's generation; a new password raises it and keeps only the session that asked for it.
constexpr const char* AccountGuards = R"SQL(
ALTER TABLE users ADD COLUMN name_match TEXT NOT NULL DEFAULT '';
UPDATE users SET name_match = znamematch(username);
CREATE INDEX users_by_name_match ON users (name_match);
ALTER TABLE users ADD COLUMN token_generation INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN kept_token TEXT;
)SQL";

std::string countTriggers() {
    return std::string(CountedFolders) +
           "CREATE TRIGGER pictures_counted_in AFTER INSERT ON pictures BEGIN\n" + countChange("NEW", "+") +
           "END;\nCREATE TRIGGER pictures_counted_out AFTER DELETE ON pictures BEGIN\n" +
           countChange("OLD", "-") +
           "END;\nCREATE TRIGGER pictures_recounted AFTER UPDATE OF bundle_id, broke, solved, trashed, "
           "title, "
           "description ON pictures BEGIN\n" +
           countChange("OLD", "-") + countChange("NEW", "+") + "END;\n";
}

} // namespace

const std::vector<std::string>& SchemaSteps::all() {
    static const std::vector<std::string> steps{Accounts, Folders, countTriggers(), SearchedUsers,
                                                FileColours, AccountGuards};
    return steps;
}

} // namespace zserver
