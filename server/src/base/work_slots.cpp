#include "base/work_slots.h"

#include <algorithm>
#include <thread>

namespace zserver {

WorkSlots::WorkSlots() : WorkSlots(std::ptrdiff_t(std::thread::hardware_concurrency())) {}

WorkSlots::WorkSlots(std::ptrdiff_t count) : m_free(std::clamp<std::ptrdiff_t>(count, 1, Max)) {}

std::size_t WorkSlots::waiting() const {
    std::lock_guard lock(m_mutex);
    return m_waiters.size();
}

void WorkSlots::acquire() {
    std::unique_lock lock(m_mutex);
    if (m_free > 0 && m_waiters.empty()) {
        --m_free;
        return;
    }
    Waiter self;
    m_waiters.push_back(&self);
    self.granted.wait(lock, [&self] { return self.hasSlot; });
}

void WorkSlots::release() {
    std::lock_guard lock(m_mutex);
    if (m_waiters.empty()) {
        ++m_free;
        return;
    }
    Waiter* next = m_waiters.front();
    m_waiters.pop_front();
    next->hasSlot = true;
    next->granted.notify_one();
}

} // namespace zserver
