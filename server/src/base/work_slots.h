#pragma once

#include <semaphore>

namespace zserver {

// Limits how many CPU-heavy jobs (password hashing, PDF drawing) run at once: by default one
// per core, so that a burst of them leaves room for the other requests.
class WorkSlots {
public:
    static constexpr std::ptrdiff_t Max = 64;

    WorkSlots();
    explicit WorkSlots(std::ptrdiff_t count);

    // Holds one slot for its lifetime.
    class Held {
    public:
        explicit Held(WorkSlots& owner) : m_owner(owner) { m_owner.m_semaphore.acquire(); }
        ~Held() { m_owner.m_semaphore.release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        WorkSlots& m_owner;
    };

    Held take() { return Held(*this); }

private:
    std::counting_semaphore<Max> m_semaphore;
};

} // namespace zserver
