#include "users/user_repository.h"

#include "base/folded_text.h"
#include "base/name_match.h"
#include "db/sql_connection.h"
#include "db/substring_search.h"

namespace zserver {

namespace {

constexpr const char* Columns =
    "id, username, email, password_hash, role, profile_file_id, profile_file_name, "
    "last_activity, app_version, mobile, created_at, token_generation, kept_token";
// The index that finds names and e-mail addresses by any three characters (see the schema).
constexpr const char* NameIndex = "user_names";

std::string emailKey(const std::optional<std::string>& email) {
    return FoldedText::of(email.value_or(""));
}

UserRecord readUser(const SqlStatement& row) {
    UserRecord user;
    user.id = row.text(0);
    user.username = row.text(1);
    user.email = row.optionalText(2);
    user.passwordHash = row.optionalText(3);
    user.role = RoleText::parse(row.text(4)).value_or(Role::User);
    user.profileFileId = row.optionalText(5);
    user.profileFileName = row.optionalText(6);
    user.lastActivity = row.optionalText(7);
    user.appVersion = row.optionalText(8);
    if (auto mobile = row.optionalInteger(9))
        user.mobile = *mobile != 0;
    user.createdAt = row.text(10);
    user.tokenGeneration = row.integer(11);
    user.keptTokenId = row.optionalText(12);
    return user;
}

std::optional<UserRecord> firstUser(SqlStatement& statement) {
    if (!statement.step())
        return std::nullopt;
    return readUser(statement);
}

} // namespace

std::string UserRepository::nameKey(const std::string& username) {
    return FoldedText::of(username);
}

std::optional<UserRecord> UserRepository::findById(const std::string& id) {
    auto statement = m_connection.prepare(std::string("SELECT ") + Columns + " FROM users WHERE id = ?");
    statement.bindAll(id);
    return firstUser(statement);
}

std::optional<UserRecord> UserRepository::findByName(const std::string& username) {
    // Names stored before invisible characters were refused may share a similarity key; of
    // those, only the one whose NFC form is the name given is meant.
    auto statement =
        m_connection.prepare(std::string("SELECT ") + Columns + " FROM users WHERE name_match = ? ORDER BY seq");
    statement.bindAll(NameMatch::similarityKey(username));
    const std::string wanted = NameMatch::signInKey(username);
    while (statement.step()) {
        UserRecord user = readUser(statement);
        if (NameMatch::signInKey(user.username) == wanted)
            return user;
    }
    return std::nullopt;
}

bool UserRepository::nameTaken(const std::string& username, const std::string& exceptId) {
    auto statement = m_connection.prepare("SELECT 1 FROM users WHERE name_match = ? AND id <> ? LIMIT 1");
    statement.bindAll(NameMatch::similarityKey(username), exceptId);
    return statement.step();
}

void UserRepository::endOtherSessions(const std::string& id, const std::string& keptTokenId) {
    auto statement =
        m_connection.prepare("UPDATE users SET token_generation = token_generation + 1, kept_token = ? WHERE id = ?");
    statement.bindAll(keptTokenId, id);
    statement.run();
}

void UserRepository::insert(const UserRecord& user) {
    auto statement =
        m_connection.prepare("INSERT INTO users (id, username, username_key, name_match, email, email_key, "
                             "password_hash, role, profile_file_id, "
                             "profile_file_name, last_activity, app_version, mobile, created_at) VALUES "
                             "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    std::optional<std::int64_t> mobile;
    if (user.mobile)
        mobile = *user.mobile ? 1 : 0;
    statement.bindAll(user.id, user.username, nameKey(user.username), NameMatch::similarityKey(user.username),
                      user.email, emailKey(user.email),
                      user.passwordHash, std::string(RoleText::of(user.role)), user.profileFileId,
                      user.profileFileName, user.lastActivity, user.appVersion, mobile, user.createdAt);
    statement.run();
}

bool UserRepository::update(const UserRecord& user) {
    auto statement = m_connection.prepare("UPDATE users SET username = ?, username_key = ?, name_match = ?, email = ?, "
                                          "email_key = ?, password_hash = ?, role = ?, "
                                          "profile_file_id = ?, profile_file_name = ? WHERE id = ?");
    statement.bindAll(user.username, nameKey(user.username), NameMatch::similarityKey(user.username), user.email,
                      emailKey(user.email), user.passwordHash, std::string(RoleText::of(user.role)), user.profileFileId,
                      user.profileFileName, user.id);
    statement.run();
    return m_connection.changes() > 0;
}

bool UserRepository::remove(const std::string& id) {
    auto statement = m_connection.prepare("DELETE FROM users WHERE id = ?");
    statement.bindAll(id);
    statement.run();
    return m_connection.changes() > 0;
}

int UserRepository::countWithRole(Role role) {
    auto statement = m_connection.prepare("SELECT COUNT(*) FROM users WHERE role = ?");
    statement.bindAll(std::string(RoleText::of(role)));
    statement.step();
    return int(statement.integer(0));
}

void UserRepository::touchActivity(const std::string& id, const std::string& time,
                                   const std::optional<std::string>& appVersion,
                                   const std::optional<bool>& mobile) {
    auto statement =
        m_connection.prepare("UPDATE users SET last_activity = ?, app_version = COALESCE(?, app_version), "
                             "mobile = COALESCE(?, mobile) WHERE id = ?");
    std::optional<std::int64_t> mobileValue;
    if (mobile)
        mobileValue = *mobile ? 1 : 0;
    statement.bindAll(time, appVersion, mobileValue, id);
    statement.run();
}

std::vector<UserRecord> UserRepository::list(const UserQuery& query) {
    // The SQL is one of a few fixed texts; every condition is always present and switched off by a
    // NULL parameter. Through the index, its matches are read first and sorted; otherwise the
    // name order is walked until the page is full.
    const bool throughIndex =
        query.search && SubstringSearch::throughIndex(m_connection, NameIndex, *query.search);
    std::string sql = std::string("SELECT ") + Columns + " FROM ";
    if (!throughIndex)
        sql += "users WHERE ";
    else if (m_connection.dialect() == SqlConnection::Dialect::Postgres)
        sql += "users WHERE (users.username_key LIKE ?7 OR users.email_key LIKE ?7) AND ";
    else
        sql += "user_names CROSS JOIN users ON users.seq = user_names.rowid WHERE user_names MATCH ?7 AND ";
    sql += "(CAST(?1 AS TEXT) IS NULL OR instr(users.username_key, ?1) > 0 OR instr(users.email_key, ?1) > 0)"
           " AND (CAST(?2 AS TEXT) IS NULL OR role = ?2)"
           " AND (CAST(?3 AS TEXT) IS NULL OR last_activity >= ?3)"
           " AND (CAST(?4 AS TEXT) IS NULL OR last_activity <= ?4)"
           " ORDER BY users.username_key, users.id LIMIT ?5 OFFSET ?6";
    auto statement = m_connection.prepare(sql);
    std::optional<std::string> role;
    if (query.role)
        role = std::string(RoleText::of(*query.role));
    statement.bindAll(query.search, role, query.activeFrom, query.activeTo, query.limit, query.offset);
    if (throughIndex)
        statement.bindOne(7, SubstringSearch::indexQuery(m_connection, *query.search));
    std::vector<UserRecord> users;
    while (statement.step())
        users.push_back(readUser(statement));
    return users;
}

} // namespace zserver
