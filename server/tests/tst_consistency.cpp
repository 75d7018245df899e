// Files and rows agree: a picture file that no row names (a server killed between writing the
// file and committing its row) is removed at start and from time to time, but never one whose
// upload may still commit its row.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include "app/zelmo_server.h"
#include "files/file_store.h"
#include "files/orphan_sweeper.h"
#include "files/running_uploads.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string OrphanId = "0123456789abcdef0123456789abcdef";

void writeFile(const std::string& path, std::chrono::seconds age) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not referenced");
    file.close();
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

} // namespace

class ConsistencyTest : public QObject {
    Q_OBJECT

private slots:
    void filesWithoutRowGoAtStart() {
        TestServer server(nlohmann::json::object(), [](const std::string& dataDir) {
            QDir().mkpath(QString::fromStdString(dataDir + "/files"));
            QDir().mkpath(QString::fromStdString(dataDir + "/cache"));
            writeFile(dataDir + "/files/" + OrphanId + ".jpg", std::chrono::hours(1));
            writeFile(dataDir + "/files/" + OrphanId + ".jpg.Xy12Ab", std::chrono::hours(1));
            writeFile(dataDir + "/cache/" + OrphanId + "-md.jpg", std::chrono::hours(1));
            writeFile(dataDir + "/files/notes.txt", std::chrono::hours(1));
        });
        QVERIFY(server.isRunning());
        const QStringList files = QDir(QString::fromStdString(server.dataDir() + "/files")).entryList(QDir::Files);
        QCOMPARE(files, QStringList{"notes.txt"});
        QVERIFY(QDir(QString::fromStdString(server.dataDir() + "/cache")).entryList(QDir::Files).isEmpty());
    }

    void sweepSparesRowsAndRunningUploads() {
        TestServer server;
        QVERIFY(server.isRunning());
        ApiClient user = server.clientWithRole("USER");
        QCOMPARE(BundleHelpers::upload(user, "Behalten", {{"a.jpg", TestImages::encoded(64, 48, "JPEG")}}).status,
                 201);
        const zserver::FileStore store(server.dataDir());
        const QDir files(QString::fromStdString(store.filesDirectory()));
        const QStringList stored = files.entryList(QDir::Files);
        QCOMPARE(stored.size(), 1);
        fs::last_write_time(store.filesDirectory() + "/" + stored.front().toStdString(),
                            fs::file_time_type::clock::now() - std::chrono::hours(1));

        zserver::RunningUploads running;
        zserver::OrphanSweeper sweeper(server.server().database(), store, running, std::chrono::hours(1));
        const std::string orphan = store.filesDirectory() + "/" + OrphanId + ".png";
        {
            // Written while an upload is under way: its row may be about to be committed.
            const zserver::RunningUploads::Held upload = running.begin();
            std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // past the sweep's own second
            writeFile(orphan, std::chrono::seconds(0));
            QCOMPARE(sweeper.sweepOnce(), 0);
            QVERIFY(QFile::exists(QString::fromStdString(orphan)));
        }
        fs::last_write_time(orphan, fs::file_time_type::clock::now() - std::chrono::seconds(5));
        QCOMPARE(sweeper.sweepOnce(), 1);
        QVERIFY(!QFile::exists(QString::fromStdString(orphan)));
        QCOMPARE(files.entryList(QDir::Files), stored);
        QCOMPARE(user.get("/v1/bundle/Behalten").status, 200);
    }
};

QTEST_GUILESS_MAIN(ConsistencyTest)
#include "tst_consistency.moc"
