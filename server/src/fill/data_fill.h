#pragma once

#include "fill/fill_options.h"

#include <cstdint>
#include <random>
#include <string>

namespace zserver {

class Database;
class PictureLinks;
class ZelmoServer;

// Fills a data folder with made-up bundles, workflows and users through the server's own
// repositories, in large transactions: names from a handful of places with a running number,
// last changes spread over the days before "now", some pictures broken, solved or archived,
// some workflows completed. The same options give the same names, counts, states and times
// (ids and file names stay random, as the server makes them).
class DataFill {
public:
    struct Summary {
        long long bundles = 0;
        long long pictures = 0;
        long long workflows = 0;
        long long steps = 0;
        long long users = 0;
    };

    DataFill(ZelmoServer& server, const FillOptions& options);

    // Throws when the folder was filled before (a demo folder may be filled once).
    Summary run();

    // The name of bundle or workflow `index` of a fill with `seed`, as run() writes it: a place
    // (about one bundle in a thousand is an "Eilauftrag Xylo", for searches that find few)
    // and a running number.
    static std::string bundleName(int index, unsigned long long seed);
    static std::string workflowName(int index, unsigned long long seed);

private:
    void refuseFilledFolder();
    void writeBundles(PictureLinks& links, Summary& summary, bool workflows);
    void writeUsers(Summary& summary);
    int drawIn(const FillOptions::Range& range);
    std::string drawChange();

    ZelmoServer& m_server;
    Database& m_database;
    FillOptions m_options;
    std::mt19937_64 m_random;
};

} // namespace zserver
