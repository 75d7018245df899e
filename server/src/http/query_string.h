#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zserver {

// Splits a request target into its decoded path segments and query parameters. Decoding is done
// per segment, so an encoded "/" inside a name stays inside that one segment.
class QueryString {
public:
    struct Target {
        std::vector<std::string> segments;
        std::multimap<std::string, std::string> query;
    };
    // Absent when the target is not an absolute path or holds a malformed escape.
    static std::optional<Target> parse(std::string_view target);
};

} // namespace zserver
