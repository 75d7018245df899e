#include "auth/login_throttle.h"

namespace zserver {

namespace {
constexpr std::size_t PruneAbove = 10000;
} // namespace

LoginThrottle::LoginThrottle(int limit, std::chrono::seconds window) : m_limit(limit), m_window(window) {}

std::optional<int> LoginThrottle::blockedFor(const std::string& name) {
    std::lock_guard lock(m_mutex);
    const auto it = m_failures.find(name);
    if (it == m_failures.end())
        return std::nullopt;
    const auto now = Clock::now();
    auto& times = it->second;
    while (!times.empty() && now - times.front() >= m_window)
        times.pop_front();
    if (int(times.size()) < m_limit)
        return std::nullopt;
    const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + m_window - now);
    return std::max(1, int(wait.count()));
}

void LoginThrottle::recordFailure(const std::string& name) {
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    if (m_failures.size() > PruneAbove)
        prune(now);
    auto& times = m_failures[name];
    times.push_back(now);
    while (int(times.size()) > m_limit)
        times.pop_front();
}

void LoginThrottle::reset(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_failures.erase(name);
}

void LoginThrottle::prune(Clock::time_point now) {
    for (auto it = m_failures.begin(); it != m_failures.end();) {
        if (it->second.empty() || now - it->second.back() >= m_window)
            it = m_failures.erase(it);
        else
            ++it;
    }
}

} // namespace zserver
