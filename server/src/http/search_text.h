#pragma once

#include <optional>
#include <string>

namespace zserver {

class RequestContext;

// The "search" query parameter of the lists: case-folded for matching, absent when empty.
class SearchText {
public:
    static constexpr std::size_t MaxBytes = 200;
    static std::optional<std::string> from(const RequestContext& context);
};

} // namespace zserver
