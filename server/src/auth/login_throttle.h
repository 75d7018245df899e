#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zserver {

// Counts failed sign-ins per user name in a sliding window; once `limit` failures fall inside
// the window, further attempts for that name are refused until the oldest one leaves it.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    LoginThrottle(int limit, std::chrono::seconds window);

    // Seconds until the next attempt is allowed, or absent when it is allowed now.
    std::optional<int> blockedFor(const std::string& name);
    void recordFailure(const std::string& name);
    void reset(const std::string& name);

private:
    void prune(Clock::time_point now);

    int m_limit;
    Clock::duration m_window;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<Clock::time_point>> m_failures;
};

} // namespace zserver
