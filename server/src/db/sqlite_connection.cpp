#include "db/sqlite_connection.h"

#include "base/folded_text.h"
#include "base/name_match.h"
#include "db/sqlite_statement.h"

#include <sqlite3.h>
#include <stdexcept>

namespace zserver {

namespace {

// An SQL function of one text argument: NULL stays NULL, text goes through `transform`.
template <std::string (*transform)(const std::string&)>
void textFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    const std::string result = transform(std::string(text, std::size_t(size)));
    sqlite3_result_text(context, result.data(), int(result.size()), SQLITE_TRANSIENT);
}

std::string folded(const std::string& text) {
    return FoldedText::of(text);
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 15000);
    sqlite3_create_function_v2(m_db, "zfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, textFunction<folded>,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "znamematch", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               textFunction<NameMatch::similarityKey>, nullptr, nullptr, nullptr);
    execConstant("PRAGMA journal_mode=WAL");
    execConstant("PRAGMA synchronous=NORMAL");
    execConstant("PRAGMA foreign_keys=ON");
    // Statement journals (every write that fires the count triggers has one) and sorts stay in
    // memory: they hold what one statement touches, and a file would be written page by page.
    execConstant("PRAGMA temp_store=MEMORY");
}

SqliteConnection::~SqliteConnection() {
    forgetKept();
    sqlite3_close_v2(m_db);
}

std::unique_ptr<SqlStatementBackend> SqliteConnection::compile(const std::string& sql) {
    return std::make_unique<SqliteStatement>(m_db, sql);
}

void SqliteConnection::beginWriting() {
    execConstant("BEGIN IMMEDIATE");
}

void SqliteConnection::execConstant(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + message);
    }
}

std::int64_t SqliteConnection::changes() const {
    return sqlite3_changes64(m_db);
}

} // namespace zserver
