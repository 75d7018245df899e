#pragma once

#include "list_benchmark.h"

// The PDF report of one bundle of N pictures (their scaled copies made ahead, as in a bundle
// that was looked at): time, size, and the server's peak memory above what it held idle. Prints
//   report N SECONDS PDF_MB IDLE_MB PEAK_MB
class ReportBenchmark {
public:
    static void run(const BenchSetup& setup, int pictures);
};
