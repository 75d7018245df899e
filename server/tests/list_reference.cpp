#include "list_reference.h"

#include "base/role.h"
#include "db/sql_connection.h"

#include <array>

namespace {

constexpr const char* Summaries = R"SQL(
    SELECT b.id, b.name, b.kind, b.created_at, b.updated_at,
        COALESCE(SUM(p.trashed = 0), 0) AS count,
        COALESCE(SUM(p.trashed = 0 AND p.broke = 1), 0) AS broken,
        COALESCE(SUM(p.trashed = 0 AND p.broke = 1 AND p.solved = 0), 0) AS open_broken,
        COALESCE(SUM(p.trashed = 1), 0) AS trashed,
        COALESCE(SUM(p.trashed = 0 AND length(trim(COALESCE(p.title, ''))) > 0
                     AND length(trim(COALESCE(p.description, ''))) > 0), 0) AS complete_steps
    FROM bundles b LEFT JOIN pictures p ON p.bundle_id = b.id
)SQL";

const char* orderClause(zserver::BundleListQuery::SortKey key, bool descending) {
    static constexpr std::array<std::array<const char*, 2>, 4> Clauses{{
        {" ORDER BY updated_at ASC, id ASC", " ORDER BY updated_at DESC, id DESC"},
        {" ORDER BY created_at ASC, id ASC", " ORDER BY created_at DESC, id DESC"},
        {" ORDER BY zfold(name) ASC, id ASC", " ORDER BY zfold(name) DESC, id DESC"},
        {" ORDER BY count ASC, id ASC", " ORDER BY count DESC, id DESC"},
    }};
    return Clauses[std::size_t(key)][descending ? 1 : 0];
}

} // namespace

std::vector<zserver::BundleSummary> ListReference::folders(zserver::SqlConnection& connection,
                                                           const zserver::BundleListQuery& query) {
    const std::string sql = "SELECT * FROM (" + std::string(Summaries) +
                            " WHERE b.kind = ?1 GROUP BY b.id)"
                            " WHERE (?2 IS NULL OR instr(zfold(name), ?2) > 0)"
                            " AND (?3 IS NULL OR updated_at >= ?3) AND (?4 IS NULL OR updated_at <= ?4)"
                            " AND (?5 IS NULL OR count >= ?5) AND (?6 IS NULL OR count <= ?6)"
                            " AND (?7 IS NULL OR (broken > 0) = ?7)"
                            " AND (?8 IS NULL OR (count > 0 AND complete_steps = count) = ?8)" +
                            std::string(orderClause(query.sortKey, query.descending)) +
                            " LIMIT ?9 OFFSET ?10";
    auto statement = connection.prepare(sql);
    statement.bindAll(query.kind == zserver::BundleRow::Kind::Workflow ? "workflow" : "bundle", query.search,
                      query.changedFrom, query.changedTo, query.countFrom, query.countTo, query.hasBroken,
                      query.completed, query.limit, query.offset);
    std::vector<zserver::BundleSummary> summaries;
    while (statement.step()) {
        zserver::BundleSummary summary;
        summary.bundle.id = statement.text(0);
        summary.bundle.name = statement.text(1);
        summary.bundle.createdAt = statement.text(3);
        summary.bundle.updatedAt = statement.text(4);
        summary.count = int(statement.integer(5));
        summary.broken = int(statement.integer(6));
        summary.openBroken = int(statement.integer(7));
        summary.trashed = int(statement.integer(8));
        summary.completeSteps = int(statement.integer(9));
        summaries.push_back(summary);
    }
    return summaries;
}

std::vector<std::string> ListReference::users(zserver::SqlConnection& connection,
                                              const zserver::UserQuery& query) {
    auto statement =
        connection.prepare("SELECT id FROM users WHERE (?1 IS NULL OR instr(zfold(username), ?1) > 0 OR "
                           "instr(zfold(COALESCE(email, "
                           "'')), ?1) > 0)"
                           " AND (?2 IS NULL OR role = ?2)"
                           " AND (?3 IS NULL OR last_activity >= ?3) AND (?4 IS NULL OR last_activity <= ?4)"
                           " ORDER BY username_key, id LIMIT ?5 OFFSET ?6");
    std::optional<std::string> role;
    if (query.role)
        role = std::string(zserver::RoleText::of(*query.role));
    statement.bindAll(query.search, role, query.activeFrom, query.activeTo, query.limit, query.offset);
    std::vector<std::string> ids;
    while (statement.step())
        ids.push_back(statement.text(0));
    return ids;
}
