#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zserver {

// Turns request text into a JSON object or refuses it with the matching error reply.
class JsonBody {
public:
    // An empty body counts as {}. `errorCode` names the code of a malformed text
    // (invalid_json for bodies, invalid_query for JSON inside a query parameter).
    static nlohmann::json parseObject(const std::string& text, std::size_t maxBytes,
                                      std::string_view errorCode, std::string_view what);
    // Deeper nesting than this is refused before parsing; nobody sends it in good faith.
    static constexpr int MaxDepth = 32;
};

} // namespace zserver
