#include "http/paging.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/request_context.h"

#include <charconv>

namespace zserver {

namespace {

int readNumber(const RequestContext& context, const char* key, int fallback, int minimum, int maximum) {
    const auto text = context.query(key);
    if (!text)
        return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < minimum || value > maximum)
        throw ApiError::badRequest(ErrorCode::InvalidQuery,
                                   std::string("\"") + key + "\" must be a whole number from " +
                                       std::to_string(minimum) + " to " + std::to_string(maximum) + ".");
    return value;
}

} // namespace

Paging Paging::from(const RequestContext& context) {
    Paging paging;
    paging.limit = readNumber(context, "limit", paging.limit, 1, MaxLimit);
    paging.page = readNumber(context, "page", 1, 1, 1'000'000);
    return paging;
}

} // namespace zserver
