#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zserver {

class PercentEncoding {
public:
    // Decodes %XX escapes of a path segment, where '+' is a plus sign.
    // Absent when an escape is malformed.
    static std::optional<std::string> decode(std::string_view text);
    // Decodes a key or value of a query: '+' is a space, as every form encoder writes it (a
    // plus sign itself arrives as %2B).
    static std::optional<std::string> decodeQueryComponent(std::string_view text);
    // Encodes everything except unreserved characters, so the result is one path segment.
    static std::string encodeSegment(std::string_view text);
};

} // namespace zserver
