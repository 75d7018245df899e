#include "files/running_uploads.h"

#include <algorithm>

namespace zserver {

RunningUploads::Held::~Held() {
    if (m_owner)
        m_owner->end(m_id);
}

RunningUploads::Held RunningUploads::begin() {
    std::lock_guard lock(m_mutex);
    const std::uint64_t id = m_next++;
    // A second earlier than now: file times may be rounded down to whole seconds.
    m_started.emplace(id, Clock::now() - std::chrono::seconds(1));
    return Held(*this, id);
}

std::optional<RunningUploads::Clock::time_point> RunningUploads::oldestStart() const {
    std::lock_guard lock(m_mutex);
    if (m_started.empty())
        return std::nullopt;
    return std::min_element(m_started.begin(), m_started.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->second;
}

void RunningUploads::end(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    m_started.erase(id);
}

} // namespace zserver
