#include "bundles/bundle_repository.h"

#include "db/sql_connection.h"

#include <array>

namespace zserver {

namespace {

// The counts of every bundle, from its pictures. Filters and sorting work on these columns.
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

std::string kindText(BundleRow::Kind kind) {
    return kind == BundleRow::Kind::Workflow ? "workflow" : "bundle";
}

BundleSummary readSummary(const SqlStatement& row) {
    BundleSummary summary;
    summary.bundle.id = row.text(0);
    summary.bundle.name = row.text(1);
    summary.bundle.kind = row.text(2) == "workflow" ? BundleRow::Kind::Workflow : BundleRow::Kind::Bundle;
    summary.bundle.createdAt = row.text(3);
    summary.bundle.updatedAt = row.text(4);
    summary.count = int(row.integer(5));
    summary.broken = int(row.integer(6));
    summary.openBroken = int(row.integer(7));
    summary.trashed = int(row.integer(8));
    summary.completeSteps = int(row.integer(9));
    return summary;
}

// ORDER BY clauses are chosen from this fixed table, never composed from request text. The id
// breaks ties so that pages never overlap or skip.
const char* orderClause(BundleListQuery::SortKey key, bool descending) {
    static constexpr std::array<std::array<const char*, 2>, 4> Clauses{{
        {" ORDER BY updated_at ASC, id ASC", " ORDER BY updated_at DESC, id DESC"},
        {" ORDER BY created_at ASC, id ASC", " ORDER BY created_at DESC, id DESC"},
        {" ORDER BY zfold(name) ASC, id ASC", " ORDER BY zfold(name) DESC, id DESC"},
        {" ORDER BY count ASC, id ASC", " ORDER BY count DESC, id DESC"},
    }};
    return Clauses[std::size_t(key)][descending ? 1 : 0];
}

} // namespace

std::optional<BundleRow> BundleRepository::findByName(const std::string& name) {
    auto statement =
        m_connection.prepare("SELECT id, name, kind, created_at, updated_at FROM bundles WHERE name = ?");
    statement.bindAll(name);
    if (!statement.step())
        return std::nullopt;
    return BundleRow{statement.text(0), statement.text(1),
                     statement.text(2) == "workflow" ? BundleRow::Kind::Workflow : BundleRow::Kind::Bundle,
                     statement.text(3), statement.text(4)};
}

void BundleRepository::insert(const BundleRow& bundle) {
    auto statement = m_connection.prepare(
        "INSERT INTO bundles (id, name, kind, created_at, updated_at) VALUES (?,?,?,?,?)");
    statement.bindAll(bundle.id, bundle.name, kindText(bundle.kind), bundle.createdAt, bundle.updatedAt);
    statement.run();
}

void BundleRepository::rename(const std::string& id, const std::string& name, const std::string& time) {
    auto statement = m_connection.prepare("UPDATE bundles SET name = ?, updated_at = ? WHERE id = ?");
    statement.bindAll(name, time, id);
    statement.run();
}

void BundleRepository::touch(const std::string& id, const std::string& time) {
    auto statement = m_connection.prepare("UPDATE bundles SET updated_at = ? WHERE id = ?");
    statement.bindAll(time, id);
    statement.run();
}

void BundleRepository::remove(const std::string& id) {
    auto pictures = m_connection.prepare("DELETE FROM pictures WHERE bundle_id = ?");
    pictures.bindAll(id);
    pictures.run();
    auto bundle = m_connection.prepare("DELETE FROM bundles WHERE id = ?");
    bundle.bindAll(id);
    bundle.run();
}

std::optional<BundleSummary> BundleRepository::summary(const std::string& id) {
    auto statement = m_connection.prepare(std::string(Summaries) + " WHERE b.id = ? GROUP BY b.id");
    statement.bindAll(id);
    if (!statement.step())
        return std::nullopt;
    return readSummary(statement);
}

std::vector<BundleSummary> BundleRepository::list(const BundleListQuery& query) {
    // Every condition is always in the text and switched off by a NULL parameter.
    const std::string sql = "SELECT * FROM (" + std::string(Summaries) +
                            " WHERE b.kind = ?1 GROUP BY b.id)"
                            " WHERE (?2 IS NULL OR instr(zfold(name), ?2) > 0)"
                            " AND (?3 IS NULL OR updated_at >= ?3) AND (?4 IS NULL OR updated_at <= ?4)"
                            " AND (?5 IS NULL OR count >= ?5) AND (?6 IS NULL OR count <= ?6)"
                            " AND (?7 IS NULL OR (broken > 0) = ?7)"
                            " AND (?8 IS NULL OR (count > 0 AND complete_steps = count) = ?8)" +
                            orderClause(query.sortKey, query.descending) + " LIMIT ?9 OFFSET ?10";
    auto statement = m_connection.prepare(sql);
    statement.bindAll(kindText(query.kind), query.search, query.changedFrom, query.changedTo, query.countFrom,
                      query.countTo, query.hasBroken, query.completed, query.limit, query.offset);
    std::vector<BundleSummary> summaries;
    while (statement.step())
        summaries.push_back(readSummary(statement));
    return summaries;
}

} // namespace zserver
