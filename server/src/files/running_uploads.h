#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace zserver {

// The uploads being stored right now, with the time each began: between a picture file's write
// and the commit of its row, the file has no row yet, and the sweep of files without one must
// leave it alone (OrphanSweeper takes only files older than the oldest upload under way).
class RunningUploads {
public:
    using Clock = std::chrono::system_clock;

    // Held for as long as an upload may write files whose rows are not committed yet.
    class Held {
    public:
        Held(RunningUploads& owner, std::uint64_t id) : m_owner(&owner), m_id(id) {}
        Held(Held&& other) noexcept : m_owner(other.m_owner), m_id(other.m_id) { other.m_owner = nullptr; }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        Held& operator=(Held&&) = delete;
        ~Held();

    private:
        RunningUploads* m_owner;
        std::uint64_t m_id;
    };

    Held begin();
    // When the oldest upload under way began; absent when none is.
    std::optional<Clock::time_point> oldestStart() const;

private:
    void end(std::uint64_t id);

    mutable std::mutex m_mutex;
    std::uint64_t m_next = 1;
    std::map<std::uint64_t, Clock::time_point> m_started;
};

} // namespace zserver
