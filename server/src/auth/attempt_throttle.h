#pragma once

#include "auth/shared_attempts.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zserver {

// Counts attempts per key (a user name, a remote address) in a sliding window; once `limit`
// attempts fall inside the window, further ones for that key are refused until the oldest one
// leaves it. The attempts are this process's own, or with `shared` (a store that several
// server processes share) kept in the database for all of them.
class AttemptThrottle {
public:
    using Clock = std::chrono::steady_clock;

    AttemptThrottle(int limit, std::chrono::seconds window);
    explicit AttemptThrottle(std::unique_ptr<SharedAttempts> shared);

    // Seconds until the next attempt is allowed, or absent when it is allowed now.
    std::optional<int> blockedFor(const std::string& key);
    void record(const std::string& key);
    void reset(const std::string& key);
    // blockedFor() and, when allowed, record() in one step, so that concurrent attempts cannot
    // all slip through below the limit.
    std::optional<int> admit(const std::string& key);

private:
    std::optional<int> blockedForLocked(const std::string& key, Clock::time_point now);
    void recordLocked(const std::string& key, Clock::time_point now);
    void prune(Clock::time_point now);

    std::unique_ptr<SharedAttempts> m_shared;
    int m_limit = 0;
    Clock::duration m_window{};
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<Clock::time_point>> m_attempts;
};

} // namespace zserver
