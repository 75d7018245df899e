#include "users/user_query_reader.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/json_body.h"
#include "http/json_fields.h"
#include "http/paging.h"
#include "http/request_context.h"
#include "http/search_text.h"

namespace zserver {

UserQuery UserQueryReader::from(const RequestContext& context) {
    UserQuery query;
    const Paging paging = Paging::from(context);
    query.limit = paging.limit;
    query.offset = paging.offset();
    query.search = SearchText::from(context);
    const nlohmann::json filter = JsonBody::parseObject(context.query("filter").value_or(""), 4096,
                                                        ErrorCode::InvalidQuery, "\"filter\"");
    const JsonFields fields(filter, ErrorCode::InvalidQuery);
    if (const auto role = fields.optionalString("role", 32)) {
        query.role = RoleText::parse(*role);
        if (!query.role)
            fields.refuse("role", "SUPER_ADMIN, ADMIN or USER");
    }
    query.activeFrom = fields.optionalTime("startDate");
    query.activeTo = fields.optionalTime("endDate");
    return query;
}

} // namespace zserver
