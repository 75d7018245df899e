#include "bundles/bundle_query_reader.h"

#include "base/error_code.h"
#include "bundles/list_query_reader.h"
#include "http/json_fields.h"

#include <limits>

namespace zserver {

namespace {

std::optional<int> readCount(const JsonFields& filter, const char* key) {
    const auto value = filter.optionalInteger(key);
    if (!value)
        return std::nullopt;
    if (*value < 0 || *value > std::numeric_limits<int>::max())
        filter.refuse(key, "a count of zero or more");
    return int(*value);
}

} // namespace

BundleListQuery BundleQueryReader::from(const RequestContext& context) {
    BundleListQuery query;
    query.kind = BundleRow::Kind::Bundle;
    const nlohmann::json filter = ListQueryReader::readCommon(context, query);
    const JsonFields fields(filter, ErrorCode::InvalidQuery);
    query.changedFrom = fields.optionalTime("startDate");
    query.changedTo = fields.optionalTime("endDate");
    query.countFrom = readCount(fields, "countFrom");
    query.countTo = readCount(fields, "countTo");
    query.hasBroken = fields.optionalBool("hasBroken");
    if (const auto type = fields.optionalString("type", 32); type && *type != "reports")
        fields.refuse("type", "\"reports\"");
    return query;
}

} // namespace zserver
