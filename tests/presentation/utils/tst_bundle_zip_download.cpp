#include "core/service_registry.h"
#include "core/transfer_control.h"
#include "di/modules/auth_injection_container.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/utils/bundle_zip_download.h"
#include "support/await_task.h"
#include "support/network_testbed.h"
#include "support/zip_contents.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using test_support::awaitTask;
using test_support::ZipContents;
using Outcome = BundleZipDownload::Outcome;

namespace {
const QString server = NetworkTestbed::localServer;

QByteArray bytesOf(const QString& path) {
    return QByteArray("bytes of ") + path.toUtf8() + QByteArray(3000, '\x7f');
}

PictureEntity picture(const QString& encodedPath) {
    PictureEntity entity;
    entity.imageUrl = server + encodedPath;
    return entity;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}
} // namespace

class TestBundleZipDownload : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<QTemporaryDir> folder; // the one the user chose
    std::unique_ptr<QTemporaryDir> temp;   // the system's temporary folder, for this test alone
    QByteArray previousTemp;

    FakeNetworkAccessManager& network() { return *bed->fake(); }
    // Serves every path with its own bytes.
    void serve(const QStringList& encodedPaths) {
        for (const QString& path : encodedPaths)
            network().addReply("GET", path, CannedReply::bytes(200, bytesOf(path)));
    }
    Outcome download(const QString& bundleName, const QStringList& encodedPaths,
                     std::shared_ptr<TransferControl> transfer = nullptr) {
        QList<PictureEntity> pictures;
        for (const QString& path : encodedPaths)
            pictures << picture(path);
        return awaitTask(BundleZipDownload::run(folder->path(), bundleName, pictures, std::move(transfer)));
    }
    // Nothing but `expected` in the chosen folder, nothing left in the temporary one.
    void verifyLeftBehind(const QStringList& expected) {
        QCOMPARE(entriesOf(folder->path()), expected);
        QCOMPARE(entriesOf(temp->path()), QStringList());
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("zelmo.failure=false\nzelmo.network=false\nzelmo.app=false"));
        previousTemp = qgetenv("TMPDIR");
    }
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        temp = std::make_unique<QTemporaryDir>();
        QVERIFY(temp->isValid());
        qputenv("TMPDIR", QFile::encodeName(temp->path()));
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("token-1"));
        auto& registry = ServiceRegistry::instance();
        authInjectionContainer(registry);
        AuthorizedImageLoader::registerLazily(registry);
    }
    void cleanup() {
        bed.reset();
        if (previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
        folder.reset();
        temp.reset();
    }

    void picturesGoIntoOneZipUnchanged_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("a JPEG and a PNG")
            << QStringList{"/pictures/b1/a.jpg", "/pictures/b1/b.png"} << QStringList{"a.jpg", "b.png"};
        QTest::newRow("names that meet, also in another case")
            << QStringList{"/pictures/b1/a.jpg", "/pictures/b2/a.jpg", "/pictures/b3/A.JPG"}
            << QStringList{"a.jpg", "a (2).jpg", "A (3).JPG"};
        QTest::newRow("hostile addresses")
            << QStringList{"/pictures/..%2F..%2Fevil.jpg", "/pictures/%5C", "/pictures/CON", "/pictures/b1/",
                           "/pictures/C%3A%5Cx.jpg"}
            << QStringList{"_.._evil.jpg", "_", "_CON", "picture", "C__x.jpg"};
        QTest::newRow("hidden names, one meeting a plain one")
            << QStringList{"/pictures/b1/.x.png", "/pictures/b1/x.png", "/pictures/b1/..y.jpg"}
            << QStringList{"x.png", "x (2).png", "y.jpg"};
        QTest::newRow("non-ASCII") << QStringList{"/pictures/%C4%8Cakovec%20%D1%84.jpg"}
                                   << QStringList{QString::fromUtf8("Čakovec ф.jpg")};
    }
    void picturesGoIntoOneZipUnchanged() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, entries);
        serve(paths);
        auto transfer = std::make_shared<TransferControl>();
        QList<qint64> progress;
        connect(transfer.get(), &TransferControl::progressed, this,
                [&progress](qint64 done, qint64 total) { progress << done << total; });

        const Outcome outcome = download(QStringLiteral("Bundle 1"), paths, transfer);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.error));
        QVERIFY(outcome.error.isEmpty() && !outcome.cancelled);
        QCOMPARE(outcome.path, QDir(folder->path()).filePath(QStringLiteral("Bundle 1.zip")));
        verifyLeftBehind({QStringLiteral("Bundle 1.zip")});

        const ZipContents zip = ZipContents::read(outcome.path);
        QVERIFY2(zip.error.isEmpty(), qPrintable(zip.error));
        QCOMPARE(zip.names(), entries);
        for (qsizetype i = 0; i < paths.size(); ++i)
            QCOMPARE(zip.entries[i].bytes, bytesOf(paths[i]));
        // One after the other, the originals without quality text.
        QCOMPARE(network().requests().size(), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i)
            QCOMPARE(network().requests()[i].url.toString(QUrl::FullyEncoded), server + paths[i]);

        QList<qint64> expected{0, paths.size()};
        for (qint64 done = 1; done <= paths.size(); ++done)
            expected << done << paths.size();
        QCOMPARE(progress, expected);
    }

    void anExistingFileIsNeverReplaced_data() {
        QTest::addColumn<QString>("bundleName");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("written");
        QTest::newRow("taken once") << "b" << QStringList{"b.zip"} << "b (2).zip";
        QTest::newRow("taken twice") << "b" << QStringList{"b.zip", "b (2).zip"} << "b (3).zip";
        QTest::newRow("hostile bundle name") << "../b" << QStringList{"_b.zip"} << "_b (2).zip";
        QTest::newRow("hidden bundle name") << ".x" << QStringList{} << "x.zip";
        QTest::newRow("hidden bundle name, taken") << ".x" << QStringList{"x.zip"} << "x (2).zip";
    }
    void anExistingFileIsNeverReplaced() {
        QFETCH(QString, bundleName);
        QFETCH(QStringList, existing);
        QFETCH(QString, written);
        const QDir dir(folder->path());
        for (const QString& name : existing) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own " + name.toUtf8());
        }
        serve({QStringLiteral("/pictures/a.jpg")});

        const Outcome outcome = download(bundleName, {QStringLiteral("/pictures/a.jpg")});
        QCOMPARE(outcome.path, dir.filePath(written));
        QCOMPARE(ZipContents::read(outcome.path).names(), QStringList{QStringLiteral("a.jpg")});
        for (const QString& name : existing) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), "the user's own " + name.toUtf8());
        }
        QStringList all = existing;
        all << written;
        all.sort();
        verifyLeftBehind(all);
    }

    void aFailedPictureLeavesNothing_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("error");
        QTest::newRow("server error on the second picture") << true << false << "something_went_wrong";
        QTest::newRow("connection dropped on the second picture") << true << true << "something_went_wrong";
        QTest::newRow("nobody signed in") << false << false << "apiError_unauthorized";
    }
    void aFailedPictureLeavesNothing() {
        QFETCH(bool, signedIn);
        QFETCH(bool, dropped);
        QFETCH(QString, error);
        if (!signedIn)
            bed->sessions().session.reset();
        serve({QStringLiteral("/pictures/a.jpg"), QStringLiteral("/pictures/c.jpg")});
        network().addReply("GET", "/pictures/b.jpg",
                           dropped ? CannedReply::dropped() : CannedReply::json(500, {{"message", "internal_error"}}));

        const Outcome outcome =
            download(QStringLiteral("b"), {"/pictures/a.jpg", "/pictures/b.jpg", "/pictures/c.jpg"});
        QVERIFY(!outcome.succeeded());
        QVERIFY(!outcome.cancelled);
        QCOMPARE(outcome.error, error);
        QCOMPARE(network().requestsTo(QStringLiteral("/pictures/c.jpg")).size(), 0); // stopped there
        verifyLeftBehind({});
    }

    // A ZIP of no pictures would be reported as the bundle saved: nothing is written.
    void noPicturesWriteNothing() {
        const Outcome outcome = download(QStringLiteral("b"), {});
        QVERIFY(!outcome.succeeded());
        QVERIFY(!outcome.cancelled);
        QCOMPARE(outcome.error, QStringLiteral("no_pictures_to_save"));
        verifyLeftBehind({});
    }

    void aCancelLeavesNothing_data() {
        QTest::addColumn<bool>("whileFetching");
        QTest::newRow("after the first picture") << false;
        QTest::newRow("while the second picture is on its way") << true;
    }
    void aCancelLeavesNothing() {
        QFETCH(bool, whileFetching);
        serve({QStringLiteral("/pictures/a.jpg"), QStringLiteral("/pictures/c.jpg")});
        network().addReply("GET", "/pictures/b.jpg",
                           whileFetching ? CannedReply::hanging(CannedReply::Stage::stallBody)
                                         : CannedReply::bytes(200, bytesOf(QStringLiteral("b"))));
        auto transfer = std::make_shared<TransferControl>();
        if (!whileFetching) {
            connect(transfer.get(), &TransferControl::progressed, this, [transfer](qint64 done, qint64) {
                if (done == 1)
                    transfer->cancel();
            });
        }
        QList<PictureEntity> pictures{picture("/pictures/a.jpg"), picture("/pictures/b.jpg"),
                                      picture("/pictures/c.jpg")};
        auto running = std::make_shared<test_support::TaskOutcome<Outcome>>();
        test_support::runTaskInto(
            BundleZipDownload::run(folder->path(), QStringLiteral("b"), pictures, transfer), running);
        if (whileFetching) {
            QTRY_COMPARE_WITH_TIMEOUT(network().requestsTo(QStringLiteral("/pictures/b.jpg")).size(), 1,
                                      5000);
            QVERIFY(!running->done);
            transfer->cancel();
        }
        QTRY_VERIFY_WITH_TIMEOUT(running->done, 5000);
        QVERIFY(!running->error);
        const Outcome outcome = *running->value;
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.succeeded());
        QVERIFY(outcome.error.isEmpty());
        QCOMPARE(network().requestsTo(QStringLiteral("/pictures/b.jpg")).size(), whileFetching ? 1 : 0);
        QCOMPARE(network().requestsTo(QStringLiteral("/pictures/c.jpg")).size(), 0);
        verifyLeftBehind({});
    }
};

QTEST_MAIN(TestBundleZipDownload)
#include "tst_bundle_zip_download.moc"
