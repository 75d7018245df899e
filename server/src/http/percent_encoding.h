#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zserver {

class PercentEncoding {
public:
    // Decodes %XX escapes; '+' stays '+' (the desktop client sends a plus sign unescaped in
    // query values, so reading it as a space would change what the user typed).
    // Absent when an escape is malformed.
    static std::optional<std::string> decode(std::string_view text);
    // Encodes everything except unreserved characters, so the result is one path segment.
    static std::string encodeSegment(std::string_view text);
};

} // namespace zserver
