#include "bundles/bundle_repository.h"

#include "base/folded_text.h"
#include "bundles/bundle_list_sql.h"
#include "db/sql_connection.h"
#include "db/substring_search.h"

namespace zserver {

namespace {

constexpr const char* Summaries =
    "SELECT id, name, kind, created_at, updated_at, picture_count, broken_count, open_broken_count, "
    "trashed_count, complete_steps FROM bundles";
// The index that finds names by any three characters (see the schema).
constexpr const char* NameIndex = "bundle_names";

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
        "INSERT INTO bundles (id, name, name_key, kind, created_at, updated_at) VALUES (?,?,?,?,?,?)");
    statement.bindAll(bundle.id, bundle.name, FoldedText::of(bundle.name), kindText(bundle.kind),
                      bundle.createdAt, bundle.updatedAt);
    statement.run();
}

void BundleRepository::rename(const std::string& id, const std::string& name, const std::string& time) {
    auto statement =
        m_connection.prepare("UPDATE bundles SET name = ?, name_key = ?, updated_at = ? WHERE id = ?");
    statement.bindAll(name, FoldedText::of(name), time, id);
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
    auto statement = m_connection.prepare(std::string(Summaries) + " WHERE id = ?");
    statement.bindAll(id);
    if (!statement.step())
        return std::nullopt;
    return readSummary(statement);
}

std::vector<BundleSummary> BundleRepository::list(const BundleListQuery& query) {
    const bool throughIndex =
        query.search && SubstringSearch::throughIndex(m_connection, NameIndex, *query.search);
    auto statement = m_connection.prepare(BundleListSql::of(query, throughIndex, m_connection.dialect()));
    std::optional<std::string> phrase;
    if (throughIndex)
        phrase = SubstringSearch::indexQuery(m_connection, *query.search);
    statement.bindAll(kindText(query.kind), query.search, phrase, query.changedFrom, query.changedTo,
                      query.countFrom, query.countTo, query.hasBroken, query.completed, query.limit,
                      query.offset);
    std::vector<BundleSummary> summaries;
    while (statement.step())
        summaries.push_back(readSummary(statement));
    return summaries;
}

} // namespace zserver
