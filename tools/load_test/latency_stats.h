#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Latencies and outcomes per kind of request, collected from many threads.
class LatencyStats {
public:
    using Duration = std::chrono::duration<double, std::milli>;

    void record(const std::string& kind, Duration latency, bool ok);
    void merge(const LatencyStats& other);

    std::size_t count() const;
    std::size_t errors() const;
    // The q-quantile (0..1) of all kinds together, or of one kind, in milliseconds.
    double quantile(double q) const;
    double quantile(const std::string& kind, double q) const;
    std::vector<std::string> kinds() const;
    std::size_t count(const std::string& kind) const;

private:
    static double quantileOf(std::vector<double> values, double q);

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<double>> m_latencies;
    std::size_t m_errors = 0;
};
