#include "http/search_text.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/folded_text.h"
#include "http/request_context.h"


namespace zserver {

std::optional<std::string> SearchText::from(const RequestContext& context) {
    const auto search = context.query("search");
    if (!search || search->empty())
        return std::nullopt;
    if (search->size() > MaxBytes)
        throw ApiError::badRequest(ErrorCode::InvalidQuery, "\"search\" is too long.");
    return FoldedText::of(*search);
}

} // namespace zserver
