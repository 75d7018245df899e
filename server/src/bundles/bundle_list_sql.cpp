#include "bundles/bundle_list_sql.h"

#include <array>

namespace zserver {

namespace {

// ORDER BY clauses are chosen from this fixed table, never composed from request text. The id
// breaks ties so that pages never overlap or skip; each order has an index of its own.
const char* orderClause(BundleListQuery::SortKey key, bool descending) {
    static constexpr std::array<std::array<const char*, 2>, 4> Clauses{{
        {" ORDER BY b.updated_at ASC, b.id ASC", " ORDER BY b.updated_at DESC, b.id DESC"},
        {" ORDER BY b.created_at ASC, b.id ASC", " ORDER BY b.created_at DESC, b.id DESC"},
        {" ORDER BY b.name_key ASC, b.id ASC", " ORDER BY b.name_key DESC, b.id DESC"},
        {" ORDER BY b.picture_count ASC, b.id ASC", " ORDER BY b.picture_count DESC, b.id DESC"},
    }};
    return Clauses[std::size_t(key)][descending ? 1 : 0];
}

} // namespace

std::string BundleListSql::of(const BundleListQuery& query, bool throughIndex, SqlConnection::Dialect dialect) {
    std::string sql =
        "SELECT b.id, b.name, b.kind, b.created_at, b.updated_at, b.picture_count, b.broken_count, "
        "b.open_broken_count, b.trashed_count, b.complete_steps FROM ";
    // The matches of the index come first (CROSS JOIN keeps that order of the loops).
    if (!throughIndex)
        sql += "bundles AS b WHERE ";
    else if (dialect == SqlConnection::Dialect::Postgres)
        sql += "bundles AS b WHERE b.name_key LIKE ?3 AND ";
    else
        sql += "bundle_names CROSS JOIN bundles AS b ON b.seq = bundle_names.rowid WHERE bundle_names MATCH ?3 AND ";
    sql += "b.kind = ?1 AND (CAST(?2 AS TEXT) IS NULL OR instr(b.name_key, ?2) > 0)";
    if (query.changedFrom)
        sql += " AND b.updated_at >= ?4";
    if (query.changedTo)
        sql += " AND b.updated_at <= ?5";
    if (query.countFrom)
        sql += " AND b.picture_count >= ?6";
    if (query.countTo)
        sql += " AND b.picture_count <= ?7";
    sql += " AND (CAST(?8 AS INTEGER) IS NULL OR (CASE WHEN b.broken_count > 0 THEN 1 ELSE 0 END) = ?8)"
           " AND (CAST(?9 AS INTEGER) IS NULL OR"
           " (CASE WHEN b.picture_count > 0 AND b.complete_steps = b.picture_count THEN 1 ELSE 0 END) = ?9)";
    return sql + orderClause(query.sortKey, query.descending) + " LIMIT ?10 OFFSET ?11";
}

} // namespace zserver
