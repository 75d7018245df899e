#pragma once

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <string>

namespace zserver {

// The command line of zelmo-fill: how many folders, pictures and users to write, and the random
// seed and clock they are drawn from (the same seed and --now give the same data set).
struct FillOptions {
    struct Range {
        int low = 0;
        int high = 0;
    };

    std::string dataDir;
    int bundles = 0;
    Range pictures{0, 12}; // per bundle, drawn evenly from the range
    int workflows = 0;
    Range steps{3, 10}; // per workflow
    int users = 0;
    int days = 90; // last changes spread over this many days before --now
    unsigned long long seed = 1;
    QDateTime now = QDateTime::currentDateTimeUtc();
    bool cachedVariants = false; // scaled copies made ahead, as if every picture had been viewed

    static const char* usage();
    static std::optional<FillOptions> parse(const QStringList& arguments, std::string& error);
};

} // namespace zserver
