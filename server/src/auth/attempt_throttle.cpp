#include "auth/attempt_throttle.h"

namespace zserver {

namespace {
constexpr std::size_t PruneAbove = 10000;
} // namespace

AttemptThrottle::AttemptThrottle(int limit, std::chrono::seconds window) : m_limit(limit), m_window(window) {}

AttemptThrottle::AttemptThrottle(std::unique_ptr<SharedAttempts> shared) : m_shared(std::move(shared)) {}

std::optional<int> AttemptThrottle::blockedFor(const std::string& key) {
    if (m_shared)
        return m_shared->blockedFor(key);
    std::lock_guard lock(m_mutex);
    return blockedForLocked(key, Clock::now());
}

void AttemptThrottle::record(const std::string& key) {
    if (m_shared)
        return m_shared->record(key);
    std::lock_guard lock(m_mutex);
    recordLocked(key, Clock::now());
}

void AttemptThrottle::reset(const std::string& key) {
    if (m_shared)
        return m_shared->reset(key);
    std::lock_guard lock(m_mutex);
    m_attempts.erase(key);
}

std::optional<int> AttemptThrottle::admit(const std::string& key) {
    if (m_shared)
        return m_shared->admit(key);
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    if (const auto wait = blockedForLocked(key, now))
        return wait;
    recordLocked(key, now);
    return std::nullopt;
}

std::optional<int> AttemptThrottle::blockedForLocked(const std::string& key, Clock::time_point now) {
    const auto it = m_attempts.find(key);
    if (it == m_attempts.end())
        return std::nullopt;
    auto& times = it->second;
    while (!times.empty() && now - times.front() >= m_window)
        times.pop_front();
    if (int(times.size()) < m_limit)
        return std::nullopt;
    const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + m_window - now);
    return std::max(1, int(wait.count()));
}

void AttemptThrottle::recordLocked(const std::string& key, Clock::time_point now) {
    if (m_attempts.size() > PruneAbove)
        prune(now);
    auto& times = m_attempts[key];
    times.push_back(now);
    while (int(times.size()) > m_limit)
        times.pop_front();
}

void AttemptThrottle::prune(Clock::time_point now) {
    for (auto it = m_attempts.begin(); it != m_attempts.end();) {
        if (it->second.empty() || now - it->second.back() >= m_window)
            it = m_attempts.erase(it);
        else
            ++it;
    }
}

} // namespace zserver
