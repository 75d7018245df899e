#include "http/paging.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/request_context.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zserver {

namespace {

constexpr int MaxPage = 1'000'000;

ApiError notAWholeNumber(const char* key, const std::string& range) {
    return ApiError::badRequest(ErrorCode::InvalidQuery,
                                std::string("\"") + key + "\" must be a whole number" + range + ".");
}

// The value of `key` as a whole number; a number too long for 64 bits comes back as the
// extreme of its sign, so that clamping treats it like any other large value.
std::optional<std::int64_t> readNumber(const RequestContext& context, const char* key,
                                       const std::string& range) {
    const auto text = context.query(key);
    if (!text)
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (stop != end || text->empty())
        throw notAWholeNumber(key, range);
    if (error == std::errc::result_out_of_range)
        return text->front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    if (error != std::errc())
        throw notAWholeNumber(key, range);
    return value;
}

} // namespace

Paging Paging::from(const RequestContext& context) {
    Paging paging;
    if (const auto limit = readNumber(context, "limit", ""))
        paging.limit = *limit <= 0 ? DefaultLimit : int(std::min<std::int64_t>(*limit, MaxLimit));
    const std::string pageRange = " from 1 to " + std::to_string(MaxPage);
    if (const auto page = readNumber(context, "page", pageRange)) {
        if (*page < 1 || *page > MaxPage)
            throw notAWholeNumber("page", pageRange);
        paging.page = int(*page);
    }
    return paging;
}

} // namespace zserver
