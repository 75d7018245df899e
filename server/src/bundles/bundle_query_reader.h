#pragma once

#include "bundles/bundle_list_query.h"

namespace zserver {

class RequestContext;

// Reads the query of GET /v1/bundle: the common list keys plus the "filter" members
// "startDate"/"endDate" (last change), "countFrom"/"countTo" (picture count), "hasBroken" and
// "type" (only "reports" exists).
class BundleQueryReader {
public:
    static BundleListQuery from(const RequestContext& context);
};

} // namespace zserver
