#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace zserver {

// Limits how many CPU-heavy jobs (password hashing, PDF drawing) run at once: by default one
// per core, so that a burst of them leaves room for the other requests. Waiting jobs get a slot
// in the order they asked for one: under a burst of sign-ins none waits while later ones pass.
class WorkSlots {
public:
    static constexpr std::ptrdiff_t Max = 64;

    WorkSlots();
    explicit WorkSlots(std::ptrdiff_t count);

    // Holds one slot for its lifetime.
    class Held {
    public:
        explicit Held(WorkSlots& owner) : m_owner(owner) { m_owner.acquire(); }
        ~Held() { m_owner.release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        WorkSlots& m_owner;
    };

    Held take() { return Held(*this); }
    // Jobs waiting for a slot now.
    std::size_t waiting() const;

private:
    struct Waiter {
        std::condition_variable granted;
        bool hasSlot = false;
    };

    void acquire();
    // Hands the slot straight to the longest waiting job, if there is one.
    void release();

    mutable std::mutex m_mutex;
    std::ptrdiff_t m_free;
    std::deque<Waiter*> m_waiters;
};

} // namespace zserver
