#include "http/connection_registry.h"

#include <vector>

namespace zserver {

std::optional<std::uint64_t> ConnectionRegistry::admit(const std::string& address, Closer closer) {
    std::vector<Closer> evicted;
    std::optional<std::uint64_t> admitted;
    {
        std::lock_guard lock(m_mutex);
        bool room = true;
        if (m_perAddressOpen[address] >= m_perAddress) {
            auto closed = evictLocked(&address);
            room = bool(closed);
            if (closed)
                evicted.push_back(std::move(*closed));
        }
        if (room && int(m_entries.size()) >= m_total) {
            auto closed = evictLocked(nullptr);
            room = bool(closed);
            if (closed)
                evicted.push_back(std::move(*closed));
        }
        if (room) {
            const std::uint64_t id = m_next++;
            const auto now = Clock::now();
            m_entries.emplace(id, Entry{address, std::move(closer), now});
            ++m_perAddressOpen[address];
            m_idleByAddress[address].insert({now, id});
            m_idle.insert({now, id});
            admitted = id;
        } else if (m_perAddressOpen[address] == 0) {
            m_perAddressOpen.erase(address);
        }
    }
    // Outside the lock: a closer may come straight back to release().
    for (Closer& close : evicted)
        close();
    return admitted;
}

void ConnectionRegistry::setIdle(std::uint64_t id, bool idle) {
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    Entry& entry = it->second;
    if (entry.idleSince) {
        m_idle.erase({*entry.idleSince, id});
        m_idleByAddress[entry.address].erase({*entry.idleSince, id});
        entry.idleSince.reset();
    }
    if (idle) {
        entry.idleSince = Clock::now();
        m_idle.insert({*entry.idleSince, id});
        m_idleByAddress[entry.address].insert({*entry.idleSince, id});
    }
}

void ConnectionRegistry::release(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(id);
    if (it != m_entries.end())
        removeLocked(it);
}

int ConnectionRegistry::open() const {
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

int ConnectionRegistry::openFrom(const std::string& address) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_perAddressOpen.find(address);
    return it == m_perAddressOpen.end() ? 0 : it->second;
}

std::optional<ConnectionRegistry::Closer> ConnectionRegistry::evictLocked(const std::string* address) {
    std::set<IdleKey>* idle = &m_idle;
    if (address) {
        const auto found = m_idleByAddress.find(*address);
        if (found == m_idleByAddress.end())
            return std::nullopt;
        idle = &found->second;
    }
    if (idle->empty() || idle->begin()->first + m_grace > Clock::now())
        return std::nullopt;
    const auto it = m_entries.find(idle->begin()->second);
    Closer closer = std::move(it->second.closer);
    removeLocked(it);
    return closer;
}

void ConnectionRegistry::removeLocked(std::unordered_map<std::uint64_t, Entry>::iterator it) {
    const std::uint64_t id = it->first;
    Entry& entry = it->second;
    if (entry.idleSince) {
        m_idle.erase({*entry.idleSince, id});
        const auto byAddress = m_idleByAddress.find(entry.address);
        byAddress->second.erase({*entry.idleSince, id});
        if (byAddress->second.empty())
            m_idleByAddress.erase(byAddress);
    }
    const auto count = m_perAddressOpen.find(entry.address);
    if (count != m_perAddressOpen.end() && --count->second <= 0)
        m_perAddressOpen.erase(count);
    m_entries.erase(it);
}

} // namespace zserver
