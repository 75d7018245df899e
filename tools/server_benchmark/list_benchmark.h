#pragma once

#include <string>

struct BenchSetup {
    std::string serverBinary;
    std::string fillBinary;
    std::string workDir;
    std::string password;
    int runs = 30;
};

// Bundle list requests on a folder of N bundles: page 1, the last page, a 3-character search
// that finds many (a place) and one that finds few. Prints
//   lists N FILL_S PAGE1_MS LAST_MS SEARCH_MS RARE_MS SEARCH_ROWS RARE_ROWS
// with the medians of the runs.
class ListBenchmark {
public:
    static constexpr int PageSize = 50; // the desktop client's bundle page
    static void run(const BenchSetup& setup, int bundles);
};
