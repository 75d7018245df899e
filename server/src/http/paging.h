#pragma once

namespace zserver {

class RequestContext;

// "limit" and "page" (from 1) of a list request; both optional.
struct Paging {
    int limit = 20;
    int page = 1;

    int offset() const { return (page - 1) * limit; }

    static constexpr int MaxLimit = 500;
    // Refuses values that are not whole numbers in range with invalid_query.
    static Paging from(const RequestContext& context);
};

} // namespace zserver
