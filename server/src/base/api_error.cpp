#include "base/api_error.h"

#include "base/error_code.h"

namespace zserver {

ApiError::ApiError(int status, std::string_view code, std::string message)
    : std::runtime_error(std::move(message)), m_status(status), m_code(code) {}

nlohmann::ordered_json ApiError::body() const {
    return body(m_code, what());
}

nlohmann::ordered_json ApiError::body(std::string_view code, const std::string& message) {
    nlohmann::ordered_json details;
    details["error"] = std::string(code);
    details["message"] = message;
    nlohmann::ordered_json result;
    result["message"] = message;
    result["details"] = std::move(details);
    return result;
}

ApiError ApiError::badRequest(std::string_view code, std::string message) {
    return ApiError(400, code, std::move(message));
}

ApiError ApiError::notFound(std::string_view code, std::string message) {
    return ApiError(404, code, std::move(message));
}

ApiError ApiError::forbidden() {
    return ApiError(403, ErrorCode::Forbidden, "You are not allowed to do this.");
}

ApiError ApiError::conflict(std::string_view code, std::string message) {
    return ApiError(409, code, std::move(message));
}

} // namespace zserver
