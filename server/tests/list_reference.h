#pragma once

#include "bundles/bundle_list_query.h"
#include "bundles/bundle_row.h"
#include "users/user_query.h"

#include <string>
#include <vector>

namespace zserver {
class SqlConnection;
}

// The lists as the first server answered them: every folder of the kind aggregated with all its
// pictures, then filtered, sorted and cut to the page. Slow and plainly right; the list contract
// test holds the server's answers against it.
class ListReference {
public:
    static std::vector<zserver::BundleSummary> folders(zserver::SqlConnection& connection,
                                                       const zserver::BundleListQuery& query);
    // Ids of the users' page, in order.
    static std::vector<std::string> users(zserver::SqlConnection& connection,
                                          const zserver::UserQuery& query);
};
