#pragma once

#include "bundles/bundle_list_query.h"

namespace zserver {

class RequestContext;

// Reads the query of GET /v1/workflow: the common list keys plus the kind, given as "type" and
// as "filter" {"type"} ("completed" or "uncompleted"; the filter wins when both are given).
class WorkflowQueryReader {
public:
    static BundleListQuery from(const RequestContext& context);
};

} // namespace zserver
