#include "http/connection_limiter.h"

namespace zserver {

ConnectionLimiter::Ticket::~Ticket() {
    if (m_owner)
        m_owner->release(m_address);
}

std::optional<ConnectionLimiter::Ticket> ConnectionLimiter::admit(const std::string& address) {
    std::lock_guard lock(m_mutex);
    int& open = m_open[address];
    if (open >= m_perAddress)
        return std::nullopt;
    ++open;
    return Ticket(*this, address);
}

void ConnectionLimiter::release(const std::string& address) {
    std::lock_guard lock(m_mutex);
    const auto it = m_open.find(address);
    if (it != m_open.end() && --it->second <= 0)
        m_open.erase(it);
}

} // namespace zserver
