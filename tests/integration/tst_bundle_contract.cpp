#include "core/api_failure.h"
#include "core/service_registry.h"
#include "data/modules/bundle/remote/bundle_api_data_source.h"
#include "di/modules/bundle_injection_container.h"
#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "support/await_task.h"
#include "support/network_testbed.h"
#include "support/reference_server.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using test_support::awaitTask;

// Filters are written with designated initializers naming only the conditions a row sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
constexpr int kServerWait = 20000;
constexpr int kPageSize = 25;

// Signs in as another program would, for the token the data layer sends.
QString writePicture(const QTemporaryDir& dir, const QString& name, QColor colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

QStringList namesOf(const QList<PictureEntity>& pictures) {
    QStringList names;
    for (const PictureEntity& picture : pictures)
        names << picture.name;
    return names;
}
} // namespace

Q_DECLARE_METATYPE(GetBundlesParams)

// The bundle data layer against the real reference server with its demo data: each list filter
// and the pages, the pictures of a bundle, uploads and every change the screens make.
class TestBundleContract : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<NetworkTestbed> bed;
    QString token;

    BundleRepository& bundles() { return *ServiceRegistry::instance().get<BundleRepository>(); }

    // Every page of the list, until a short one.
    QList<BundleEntity> allPages(const GetBundlesParams& filter, int* pages = nullptr) {
        QList<BundleEntity> all;
        for (int page = 1; page < 100; ++page) {
            const auto result = awaitTask(bundles().getBundles(filter, InfinitePaginationParams{kPageSize, page}),
                                          kServerWait);
            if (!result.isValue()) {
                qWarning("page %d failed", page);
                return {};
            }
            all += result.value();
            if (pages)
                *pages = page;
            if (result.value().size() < kPageSize)
                break;
        }
        return all;
    }
    QList<PictureEntity> pictures(const QString& bundle, std::optional<bool> isTrashed) {
        const auto result = awaitTask(bundles().getBundlePictures(bundle, isTrashed), kServerWait);
        return result.isValue() ? result.value() : QList<PictureEntity>{};
    }
    std::optional<BundleEntity> listed(const QString& name) {
        GetBundlesParams filter;
        filter.search = name;
        for (const BundleEntity& bundle : allPages(filter))
            if (bundle.name == name)
                return bundle;
        return std::nullopt;
    }
    QString upload(const QString& name, const QStringList& fileNames) {
        QTemporaryDir dir;
        BundleModel model{name, {}, BundleType::reports};
        int shade = 40;
        for (const QString& fileName : fileNames)
            model.files << FileModel{writePicture(dir, fileName, QColor(shade += 60, 90, 120))};
        const auto saved = awaitTask(bundles().saveBundle(model, nullptr), kServerWait);
        return saved.isValue() ? QString() : saved.failure()->toString();
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        server = ReferenceServer::demoWithSupervisor();
        // The demo data is drawn at the first start, which takes a while on a busy machine.
        QVERIFY2(server->start(240000), qPrintable(server->errorString()));
        token = server->accessToken(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QVERIFY(!token.isEmpty());
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        bed = std::make_unique<NetworkTestbed>(server->baseUrl(), server->baseUrl(),
                                               std::make_shared<QNetworkAccessManager>());
        bed->sessions().setToken(token);
        bundleInjectionContainer(ServiceRegistry::instance());
    }
    void cleanup() { bed.reset(); }

    void listFiltersAndPages_data() {
        QTest::addColumn<GetBundlesParams>("filter");
        QTest::addColumn<bool>("surelyFound"); // the demo data always has bundles for it
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        QTest::newRow("nothing") << GetBundlesParams{} << true;
        QTest::newRow("last ten days") << GetBundlesParams{.startDate = today.addDays(-10), .endDate = today} << false;
        QTest::newRow("10 to 60 pictures") << GetBundlesParams{.countFrom = 10, .countTo = 60} << true;
        QTest::newRow("empty ones") << GetBundlesParams{.countFrom = 0, .countTo = 0} << true;
        QTest::newRow("only broken") << GetBundlesParams{.hasBroken = true} << true;
        QTest::newRow("everything") << GetBundlesParams{.startDate = today.addDays(-60), .endDate = today,
                                                        .countFrom = 1, .countTo = 60, .hasBroken = true}
                                    << false;
    }
    void listFiltersAndPages() {
        QFETCH(GetBundlesParams, filter);
        QFETCH(bool, surelyFound);
        int pages = 0;
        const QList<BundleEntity> all = allPages(filter, &pages);
        QVERIFY(!surelyFound || !all.isEmpty());
        QSet<QString> ids;
        for (const BundleEntity& bundle : all) {
            QVERIFY2(!ids.contains(bundle.id), qPrintable(bundle.name + " came twice"));
            ids << bundle.id;
            if (filter.countFrom && filter.countTo)
                QVERIFY2(bundle.count >= *filter.countFrom && bundle.count <= *filter.countTo,
                         qPrintable(bundle.toString()));
            if (filter.hasBroken)
                QVERIFY2(bundle.hasBroken, qPrintable(bundle.toString()));
            if (filter.startDate && filter.endDate) {
                const QDateTime end(filter.endDate->date(), QTime(23, 59, 59, 999));
                QVERIFY2(bundle.updatedAt >= *filter.startDate && bundle.updatedAt <= end,
                         qPrintable(bundle.toString()));
            }
            QVERIFY(bundle.thumbnailUrl.isEmpty() || bundle.count >= 1);
        }
        for (int i = 1; i < all.size(); ++i)
            QVERIFY2(all.at(i - 1).updatedAt >= all.at(i).updatedAt, "newest first");
        if (filter == GetBundlesParams{}) {
            QVERIFY2(all.size() >= 100, qPrintable(QString::number(all.size())));
            QCOMPARE(pages, all.size() / kPageSize + 1);
        }
    }

    void oneDayHoldsTheBundlesChangedThatDay() {
        const auto page = awaitTask(bundles().getBundles(GetBundlesParams{}, InfinitePaginationParams{1, 40}),
                                    kServerWait);
        QVERIFY(page.isValue() && page.value().size() == 1);
        const BundleEntity anchor = page.value().first();
        const QDateTime midnight(anchor.updatedAt.toLocalTime().date(), QTime(0, 0));
        const QList<BundleEntity> sameDay = allPages(GetBundlesParams{.startDate = midnight, .endDate = midnight});
        QStringList names;
        for (const BundleEntity& bundle : sameDay) {
            QCOMPARE(bundle.updatedAt.toLocalTime().date(), midnight.date());
            names << bundle.name;
        }
        QVERIFY2(names.contains(anchor.name), qPrintable(anchor.toString()));
    }

    void searchFindsByName() {
        GetBundlesParams first;
        const auto page = awaitTask(bundles().getBundles(first, InfinitePaginationParams{5, 2}), kServerWait);
        QVERIFY(page.isValue() && !page.value().isEmpty());
        const QString name = page.value().first().name;
        const QString part = name.mid(1, qMax(3, int(name.size()) - 2)).toUpper();
        GetBundlesParams search;
        search.search = part;
        const QList<BundleEntity> found = allPages(search);
        QStringList names;
        for (const BundleEntity& bundle : found) {
            QVERIFY2(bundle.name.contains(part, Qt::CaseInsensitive), qPrintable(bundle.name));
            names << bundle.name;
        }
        QVERIFY2(names.contains(name), qPrintable(part));
    }

    void picturesByArchivedFlag() {
        GetBundlesParams filter;
        std::optional<BundleEntity> withArchive;
        for (const BundleEntity& bundle : allPages(filter))
            if (bundle.hasTrashed && bundle.count > 0) {
                withArchive = bundle;
                break;
            }
        QVERIFY2(withArchive, "the demo data has archived pictures");
        const auto everything = pictures(withArchive->name, std::nullopt);
        const auto archived = pictures(withArchive->name, true);
        const auto kept = pictures(withArchive->name, false);
        QVERIFY(!archived.isEmpty());
        QCOMPARE(kept.size(), withArchive->count);
        QCOMPARE(everything.size(), archived.size() + kept.size());
        for (const PictureEntity& picture : archived)
            QVERIFY(picture.isArchived());
        for (const PictureEntity& picture : kept) {
            QVERIFY(!picture.isArchived());
            QVERIFY(!picture.name.isEmpty());
            QVERIFY(picture.createdAt.has_value());
        }
    }

    void uploadTrashRestoreRenameDelete() {
        const QString name = QStringLiteral("Contract/upload %1").arg(QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(upload(name, {QStringLiteral("front.png"), QStringLiteral("side view.png")}), QString());
        const auto created = listed(name);
        QVERIFY2(created, "the new bundle is listed");
        QCOMPARE(created->count, 2);
        QCOMPARE(namesOf(pictures(name, std::nullopt)), (QStringList{"front.png", "side view.png"}));

        const QStringList front{QStringLiteral("front.png")};
        QVERIFY(awaitTask(bundles().trashBundlePictures(name, front), kServerWait).isValue());
        QCOMPARE(namesOf(pictures(name, true)), front);
        QCOMPARE(namesOf(pictures(name, false)), QStringList{"side view.png"});
        QVERIFY(listed(name)->hasTrashed);

        QVERIFY(awaitTask(bundles().restoreTrashedBundlePictures(name, front), kServerWait).isValue());
        QVERIFY(pictures(name, true).isEmpty());
        QCOMPARE(pictures(name, false).size(), 2);

        const QString renamed = name + QStringLiteral(" renamed");
        QVERIFY(awaitTask(bundles().renameBundle(renamed, name), kServerWait).isValue());
        QCOMPARE(pictures(renamed, std::nullopt).size(), 2);
        const auto old = awaitTask(bundles().getBundlePictures(name, std::nullopt), kServerWait);
        QVERIFY(dynamic_cast<const ApiFailure*>(old.failure().get()));

        QVERIFY(awaitTask(bundles().deleteBundle(renamed), kServerWait).isValue());
        QVERIFY(!listed(renamed));
        const auto gone = awaitTask(bundles().getBundlePictures(renamed, std::nullopt), kServerWait);
        const auto* failure = dynamic_cast<const ApiFailure*>(gone.failure().get());
        QVERIFY(failure);
        QCOMPARE(failure->messageKey(), QStringLiteral("apiError_bundle_not_found"));
    }

    void uploadWithoutFilesCreatesTheFolder() {
        const QString name = QStringLiteral("Contract empty %1").arg(QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(upload(name, {}), QString());
        const auto created = listed(name);
        QVERIFY(created);
        QCOMPARE(created->count, 0);
    }

    void solvingPicturesAndBundles() {
        GetBundlesParams broken;
        broken.hasBroken = true;
        QList<BundleEntity> unsolved;
        for (const BundleEntity& bundle : allPages(broken))
            if (!bundle.isSolved)
                unsolved << bundle;
        QVERIFY2(unsolved.size() >= 2, "the demo data has unsolved broken bundles");

        const QString first = unsolved.at(0).name;
        std::optional<PictureEntity> open;
        for (const PictureEntity& picture : pictures(first, false))
            if (picture.isBroken())
                open = picture;
        QVERIFY(open);
        QVERIFY(awaitTask(bundles().solveBundlePicture(first, open->name), kServerWait).isValue());
        bool solved = false;
        for (const PictureEntity& picture : pictures(first, false))
            if (picture.name == open->name)
                solved = picture.isSolvedBroken();
        QVERIFY(solved);

        const QString second = unsolved.at(1).name;
        QVERIFY(awaitTask(bundles().solveBundle(second), kServerWait).isValue());
        for (const PictureEntity& picture : pictures(second, false))
            QVERIFY2(!picture.isBroken(), qPrintable(picture.name));
        const auto after = listed(second);
        QVERIFY(after && after->hasBroken && after->isSolved);
    }

    void reportIsAPdf() {
        const auto page = awaitTask(bundles().getBundles(GetBundlesParams{.countFrom = 1, .countTo = 60},
                                                         InfinitePaginationParams{1, 1}),
                                    kServerWait);
        QVERIFY(page.isValue() && page.value().size() == 1);
        const QString name = page.value().first().name;
        QTemporaryDir dir;
        const auto written = awaitTask(bundles().downloadBundlePdf(name, dir.path(), nullptr), 60000);
        QVERIFY2(written.isValue(), written.isFailure() ? qPrintable(written.failure()->toString()) : "");
        QCOMPARE(QFileInfo(written.value()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QFile file(written.value());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4) == "%PDF");
    }
};

QTEST_MAIN(TestBundleContract)
#include "tst_bundle_contract.moc"
