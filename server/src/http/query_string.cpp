#include "http/query_string.h"

#include "http/percent_encoding.h"

namespace zserver {

std::optional<QueryString::Target> QueryString::parse(std::string_view target) {
    if (target.empty() || target.front() != '/')
        return std::nullopt;
    Target result;
    const std::size_t questionMark = target.find('?');
    std::string_view path = target.substr(0, questionMark);
    path.remove_prefix(1);
    while (true) {
        const std::size_t slash = path.find('/');
        auto segment = PercentEncoding::decode(path.substr(0, slash));
        if (!segment)
            return std::nullopt;
        result.segments.push_back(std::move(*segment));
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    if (questionMark == std::string_view::npos)
        return result;
    std::string_view query = target.substr(questionMark + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            auto key = PercentEncoding::decodeQueryComponent(pair.substr(0, equals));
            auto value = PercentEncoding::decodeQueryComponent(
                equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
            if (!key || !value)
                return std::nullopt;
            result.query.emplace(std::move(*key), std::move(*value));
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return result;
}

} // namespace zserver
