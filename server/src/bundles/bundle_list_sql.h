#pragma once

#include "bundles/bundle_list_query.h"
#include "db/sql_connection.h"

#include <string>

namespace zserver {

// The statement of one page of the bundle or workflow list, made from fixed pieces only: the
// conditions that an index can serve (last change, picture count) are written only when set, so
// that the planner walks the index of the chosen order when they are not. A condition switched
// off by a NULL names its parameter's type first (CAST), since PostgreSQL learns a parameter's
// type from its first use. Parameters:
//   ?1 kind, ?2 folded search, ?3 what the index is asked (SubstringSearch::indexQuery),
//   ?4/?5 changed from/to, ?6/?7 count from/to, ?8 has broken, ?9 completed, ?10 limit, ?11 offset.
// Columns: id, name, kind, created_at, updated_at, and the five counts of BundleSummary.
class BundleListSql {
public:
    static std::string of(const BundleListQuery& query, bool throughIndex, SqlConnection::Dialect dialect);
};

} // namespace zserver
