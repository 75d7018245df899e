#include "http/router.h"

namespace zserver {

namespace {

bool isParameter(const std::string& segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Number of literal segments matched, or -1 when the path does not fit the pattern.
int literalScore(const std::vector<std::string>& pattern, const std::vector<std::string>& segments) {
    if (pattern.size() != segments.size())
        return -1;
    int literals = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (isParameter(pattern[i])) {
            if (segments[i].empty())
                return -1;
        } else if (pattern[i] == segments[i]) {
            ++literals;
        } else {
            return -1;
        }
    }
    return literals;
}

} // namespace

void Router::add(std::string method, const std::string& pattern, Access access, Handler handler, BodyRule body) {
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= pattern.size()) {
        const std::size_t slash = pattern.find('/', start);
        parts.push_back(
            pattern.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    m_routes.push_back(Route{std::move(method), std::move(parts), access, std::move(handler), body});
}

Router::Match Router::match(const std::string& method, const std::vector<std::string>& segments) const {
    Match best;
    int bestScore = -1;
    int bestPathScore = -1;
    for (const Route& route : m_routes) {
        const int score = literalScore(route.pattern, segments);
        if (score < 0)
            continue;
        bestPathScore = std::max(bestPathScore, score);
        if (route.method == method && score > bestScore) {
            bestScore = score;
            best.route = &route;
        }
    }
    // A more literal route for another method shadows a parameter route for this one:
    // "DELETE /v1/user/profile" must not delete a user called "profile".
    if (best.route && bestPathScore > bestScore)
        best.route = nullptr;
    best.pathExists = bestPathScore >= 0;
    if (best.route) {
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (isParameter(best.route->pattern[i]))
                best.params.push_back(segments[i]);
    }
    return best;
}

} // namespace zserver
