#include "latency_stats.h"

#include <algorithm>
#include <cmath>

void LatencyStats::record(const std::string& kind, Duration latency, bool ok) {
    std::lock_guard lock(m_mutex);
    m_latencies[kind].push_back(latency.count());
    if (!ok)
        ++m_errors;
}

void LatencyStats::merge(const LatencyStats& other) {
    std::scoped_lock lock(m_mutex, other.m_mutex);
    for (const auto& [kind, values] : other.m_latencies)
        m_latencies[kind].insert(m_latencies[kind].end(), values.begin(), values.end());
    m_errors += other.m_errors;
}

std::size_t LatencyStats::count() const {
    std::lock_guard lock(m_mutex);
    std::size_t total = 0;
    for (const auto& [kind, values] : m_latencies)
        total += values.size();
    return total;
}

std::size_t LatencyStats::count(const std::string& kind) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_latencies.find(kind);
    return it == m_latencies.end() ? 0 : it->second.size();
}

std::size_t LatencyStats::errors() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

std::vector<std::string> LatencyStats::kinds() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [kind, values] : m_latencies)
        names.push_back(kind);
    return names;
}

double LatencyStats::quantile(double q) const {
    std::lock_guard lock(m_mutex);
    std::vector<double> all;
    for (const auto& [kind, values] : m_latencies)
        all.insert(all.end(), values.begin(), values.end());
    return quantileOf(std::move(all), q);
}

double LatencyStats::quantile(const std::string& kind, double q) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_latencies.find(kind);
    return it == m_latencies.end() ? 0.0 : quantileOf(it->second, q);
}

double LatencyStats::quantileOf(std::vector<double> values, double q) {
    if (values.empty())
        return 0.0;
    const auto index = std::size_t(std::ceil(q * double(values.size()))) - (q > 0 ? 1 : 0);
    std::nth_element(values.begin(), values.begin() + long(index), values.end());
    return values[index];
}
