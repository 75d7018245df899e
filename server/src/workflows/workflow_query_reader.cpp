#include "workflows/workflow_query_reader.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "bundles/list_query_reader.h"
#include "http/json_fields.h"
#include "http/request_context.h"

namespace zserver {

namespace {

std::optional<bool> completedOf(const std::optional<std::string>& type) {
    if (!type)
        return std::nullopt;
    if (*type == "completed")
        return true;
    if (*type == "uncompleted")
        return false;
    throw ApiError::badRequest(ErrorCode::InvalidQuery, "\"type\" must be completed or uncompleted.");
}

} // namespace

BundleListQuery WorkflowQueryReader::from(const RequestContext& context) {
    BundleListQuery query;
    query.kind = BundleRow::Kind::Workflow;
    const nlohmann::json filter = ListQueryReader::readCommon(context, query);
    const auto filterType = JsonFields(filter, ErrorCode::InvalidQuery).optionalString("type", 32);
    query.completed = completedOf(filterType ? filterType : context.query("type"));
    return query;
}

} // namespace zserver
