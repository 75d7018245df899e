#pragma once

#include "users/user_query.h"

namespace zserver {

class RequestContext;

// Reads the query of GET /v1/user: "search", "filter" (JSON text with "role", "startDate",
// "endDate"), "limit" and "page".
class UserQueryReader {
public:
    static UserQuery from(const RequestContext& context);
};

} // namespace zserver
