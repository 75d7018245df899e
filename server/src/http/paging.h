#pragma once

namespace zserver {

class RequestContext;

// "limit" and "page" (from 1) of a list request; both optional.
struct Paging {
    static constexpr int DefaultLimit = 20;
    static constexpr int MaxLimit = 1000;

    int limit = DefaultLimit;
    int page = 1;

    int offset() const { return (page - 1) * limit; }

    // A "limit" outside 1..MaxLimit is clamped, zero or less meaning the default: the client's
    // screen-filling reloads ask for whatever fits the window. Text that is no whole number and a
    // page outside 1..1000000 are refused with invalid_query.
    static Paging from(const RequestContext& context);
};

} // namespace zserver
