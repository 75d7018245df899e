// Groups 1,000 bundles into day sections and builds what each visible tile shows (name pieces
// with the search matches, state tags), against std::sort of the same list by change time.
// Prints the median of many repetitions of each and their ratio.
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/views/bundles/bundle_grouping.h"
#include "presentation/views/bundles/bundle_tag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
constexpr int kBundles = 1000;
constexpr int kRepetitions = 301;

QList<BundleEntity> inventedBundles() {
    QRandomGenerator random(7);
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0));
    QList<BundleEntity> bundles;
    for (int i = 0; i < kBundles; ++i) {
        BundleEntity bundle;
        bundle.id = QString::number(i);
        bundle.name = QStringLiteral("Pumpe %1 Halle %2").arg(i).arg(random.bounded(12));
        bundle.hasBroken = random.bounded(4) == 0;
        bundle.isSolved = random.bounded(2) == 0;
        bundle.hasTrashed = random.bounded(5) == 0;
        // About 30 a day over five weeks, newest first as the server sends them.
        bundle.updatedAt = start.addSecs(qint64(kBundles - i) * 2880 + random.bounded(600));
        bundles << bundle;
    }
    return bundles;
}

// What the screen computes per tile besides the widget itself.
struct TileData {
    QList<TextPiece> pieces;
    QList<BundleTag> tags;
};

qint64 groupAndBuild(const QList<BundleEntity>& bundles, qsizetype& sink) {
    QElapsedTimer timer;
    timer.start();
    const QList<GroupedBundlesViewModel> groups = BundleGrouping::group(bundles, QDate(2024, 4, 5), true);
    std::vector<TileData> tiles;
    tiles.reserve(std::size_t(bundles.size()));
    for (const GroupedBundlesViewModel& group : groups) {
        for (const BundleEntity& bundle : group.items) {
            TileData tile;
            AppController::showMatchedCharacters(bundle.name, tile.pieces, QStringLiteral("halle"), true);
            tile.tags = BundleTag::of(bundle, true);
            tiles.push_back(std::move(tile));
        }
    }
    const qint64 elapsed = timer.nsecsElapsed();
    sink += qsizetype(tiles.size()) + groups.size();
    return elapsed;
}

qint64 bareSort(const QList<BundleEntity>& bundles, qsizetype& sink) {
    QElapsedTimer timer;
    timer.start();
    QList<BundleEntity> sorted = bundles;
    std::sort(sorted.begin(), sorted.end(),
              [](const BundleEntity& a, const BundleEntity& b) { return a.updatedAt > b.updatedAt; });
    const qint64 elapsed = timer.nsecsElapsed();
    sink += sorted.size();
    return elapsed;
}

qint64 median(std::vector<qint64> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<BundleEntity> bundles = inventedBundles();
    qsizetype sink = 0;
    std::vector<qint64> grouping;
    std::vector<qint64> sorting;
    // Alternated, so that both see the same state of the machine.
    for (int i = 0; i < kRepetitions; ++i) {
        grouping.push_back(groupAndBuild(bundles, sink));
        sorting.push_back(bareSort(bundles, sink));
    }
    const qint64 group = median(grouping);
    const qint64 sort = median(sorting);
    QTextStream out(stdout);
    out << "bundles: " << kBundles << ", repetitions: " << kRepetitions << '\n'
        << "group into days + tile data (median): " << group / 1000.0 << " us\n"
        << "std::sort by updatedAt (median):      " << sort / 1000.0 << " us\n"
        << "ratio grouping / sort:                " << (sort > 0 ? double(group) / double(sort) : 0.0) << '\n'
        << "(checksum " << sink << ")\n";
    return 0;
}
