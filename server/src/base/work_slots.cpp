#include "base/work_slots.h"

#include <algorithm>
#include <thread>

namespace zserver {

WorkSlots::WorkSlots() : WorkSlots(std::ptrdiff_t(std::thread::hardware_concurrency())) {}

WorkSlots::WorkSlots(std::ptrdiff_t count) : m_semaphore(std::clamp<std::ptrdiff_t>(count, 1, Max)) {}

} // namespace zserver
