#pragma once

#include "list_benchmark.h"

#include <string>
#include <vector>

// A burst of eight concurrent uploads of about 107 MB (80 photographs each), then the 640
// thumbnails from 16 clients, then a minute of quiet. Prints
//   memory IDLE_MB PEAK_MB AFTER_MB SETTLED_S
// AFTER_MB is resident a minute after the burst; SETTLED_S the first second at which resident
// memory was within 150 MB of idle (-1: not within the minute).
class MemoryBenchmark {
public:
    static constexpr int Uploads = 8;
    static constexpr int PicturesPerUpload = 80;
    static void run(const BenchSetup& setup, const std::vector<std::string>& qualities);
};
