#include "bundles/list_query_reader.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/json_body.h"
#include "http/paging.h"
#include "http/request_context.h"
#include "http/search_text.h"

#include <QString>

namespace zserver {

namespace {

BundleListQuery::SortKey sortKeyOf(const std::string& text) {
    if (text == "updated_at")
        return BundleListQuery::SortKey::UpdatedAt;
    if (text == "created_at")
        return BundleListQuery::SortKey::CreatedAt;
    if (text == "name")
        return BundleListQuery::SortKey::Name;
    if (text == "count")
        return BundleListQuery::SortKey::Count;
    throw ApiError::badRequest(ErrorCode::InvalidQuery,
                               "\"sortBy\" must be updated_at, created_at, name or count.");
}

} // namespace

nlohmann::json ListQueryReader::readCommon(const RequestContext& context, BundleListQuery& query) {
    const Paging paging = Paging::from(context);
    query.limit = paging.limit;
    query.offset = paging.offset();
    query.search = SearchText::from(context);
    if (const auto sortBy = context.query("sortBy"))
        query.sortKey = sortKeyOf(*sortBy);
    if (const auto order = context.query("order")) {
        const QString direction = QString::fromStdString(*order).toUpper();
        if (direction != u"ASC" && direction != u"DESC")
            throw ApiError::badRequest(ErrorCode::InvalidQuery, "\"order\" must be ASC or DESC.");
        query.descending = direction == u"DESC";
    }
    return JsonBody::parseObject(context.query("filter").value_or(""), 4096, ErrorCode::InvalidQuery,
                                 "\"filter\"");
}

} // namespace zserver
