#pragma once

#include "bundles/bundle_list_query.h"

#include <nlohmann/json.hpp>

namespace zserver {

class RequestContext;

// The parts that the bundle and workflow lists read alike: "limit", "page", "search", "sortBy",
// "order" and the JSON text of "filter".
class ListQueryReader {
public:
    // Fills paging, search and order; returns the parsed "filter" object ({} when absent).
    static nlohmann::json readCommon(const RequestContext& context, BundleListQuery& query);
};

} // namespace zserver
