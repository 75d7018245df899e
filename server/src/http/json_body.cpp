#include "http/json_body.h"

#include "base/api_error.h"
#include "base/error_code.h"

namespace zserver {

namespace {

bool nestingWithin(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

} // namespace

nlohmann::json JsonBody::parseObject(const std::string& text, std::size_t maxBytes,
                                     std::string_view errorCode, std::string_view what) {
    if (text.size() > maxBytes)
        throw ApiError(413, ErrorCode::PayloadTooLarge, std::string(what) + " is too large.");
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nlohmann::json::object();
    if (!nestingWithin(text, MaxDepth))
        throw ApiError::badRequest(errorCode, std::string(what) + " is nested too deeply.");
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        throw ApiError::badRequest(errorCode, std::string(what) + " is not valid JSON.");
    if (!parsed.is_object())
        throw ApiError::badRequest(errorCode, std::string(what) + " must be a JSON object.");
    return parsed;
}

} // namespace zserver
