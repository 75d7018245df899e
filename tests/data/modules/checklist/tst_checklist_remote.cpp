#include "core/api_failure.h"
#include "core/leftover_sweeper.h"
#include "core/part_file_register.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "data/core/network/api_service_names.h"
#include "data/modules/checklist/remote/checklist_api_data_source.h"
#include "data/modules/checklist/remote/checklist_file.h"
#include "data/modules/checklist/repositories/checklist_repository_impl.h"
#include "data/utils/streamed_pdf.h"
#include "di/modules/checklist_injection_container.h"
#include "domain/modules/checklist/usecases/download_checklist_use_case.h"
#include "support/await_task.h"
#include "support/network_testbed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using test_support::awaitTask;

Q_DECLARE_METATYPE(CannedReply)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n% a checklist\n%%EOF\n");
const QString kEndpoint = QStringLiteral("/v1/report/checklist");

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace

// The checklist download from the request body to the written file, over the fake network.
class TestChecklistRemote : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<DownloadChecklistUseCase> useCase;
    FakeNetworkAccessManager& network() { return *bed->fake(); }

    Result<QString> download(const Checklist& checklist) { return awaitTask(useCase->call(checklist)); }
    QStringList filesInFolder() const { return QDir(folder->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }
    void init() {
        // The user's folders (downloads, the notes of work files) are those of a home of its own.
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        qputenv("HOME", home->path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        folder = std::make_unique<QTemporaryDir>();
        auto service = std::make_shared<ChecklistApiService>(
            ServiceRegistry::instance().get<ApiService>(ApiServiceNames::downloading));
        useCase = std::make_unique<DownloadChecklistUseCase>(std::make_shared<ChecklistRepositoryImpl>(
            std::make_shared<ChecklistApiDataSource>(service, folder->path())));
    }
    void cleanup() {
        useCase.reset();
        folder.reset();
        bed.reset();
        home.reset();
    }

    // The server reads these bytes; key order and the explicit nulls are part of the contract.
    void bodyIsExactForEachKind_data() {
        QTest::addColumn<Checklist>("checklist");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("job") << Checklist::forJob(QStringLiteral("A-2024/17"), 12, true)
                             << QByteArrayLiteral(
                                    "{\"auftrag\":\"A-2024/17\",\"address\":\"10490 / Morvale GmbH\",\"article_nr\":\"240-0917\","
                                    "\"article_name\":\"CR-DISK, POLY, 250, SPEZ. DICKE <0.05 MM\",\"count\":12,\"used\":true,"
                                    "\"serial_number\":null}");
        QTest::newRow("job, not used") << Checklist::forJob(QStringLiteral("Ü-77"), 1, false)
                                       << QByteArrayLiteral(
                                              "{\"auftrag\":\"Ü-77\",\"address\":\"10490 / Morvale GmbH\",\"article_nr\":\"240-0917\","
                                              "\"article_name\":\"CR-DISK, POLY, 250, SPEZ. DICKE <0.05 MM\",\"count\":1,\"used\":false,"
                                              "\"serial_number\":null}");
        QTest::newRow("lost serial number")
            << Checklist::forSerialNumber(QStringLiteral("SN-\"9\""))
            << QByteArrayLiteral("{\"auftrag\":null,\"address\":\"10490 / Morvale GmbH\",\"article_nr\":\"240-0917\","
                                 "\"article_name\":\"CR-DISK, POLY, 250, SPEZ. DICKE <0.05 MM\",\"count\":null,\"used\":null,"
                                 "\"serial_number\":\"SN-\\\"9\\\"\"}");
    }
    void bodyIsExactForEachKind() {
        QFETCH(Checklist, checklist);
        QFETCH(QByteArray, body);
        network().addReply("POST", kEndpoint, CannedReply::bytes(200, kPdf));
        const Result<QString> file = download(checklist);
        QVERIFY2(file.isValue(), qPrintable(file.isFailure() ? file.failure()->toString() : QString()));
        const QList<RecordedRequest> sent = network().requestsTo(kEndpoint);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().url.toString(), NetworkTestbed::localServer + kEndpoint);
        QCOMPARE(sent.first().body, body);
        QCOMPARE(contentOf(file.value()), kPdf);
        QCOMPARE(QFileInfo(file.value()).absolutePath(), QFileInfo(folder->path()).absoluteFilePath());
    }

    // What a 200 carries need not be a PDF (a proxy's page, a login form): nothing is written.
    void onlyAPdfIsWritten_data() {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("html page") << CannedReply::text(200, "<html>sign in</html>") << "something_went_wrong";
        QTest::newRow("empty") << CannedReply::bytes(200, QByteArray()) << "something_went_wrong";
        QTest::newRow("pdf later in the text") << CannedReply::bytes(200, " %PDF-1.4") << "something_went_wrong";
        QTest::newRow("refused") << CannedReply::json(400, {{"message", "count"}, {"details", {{"error", "count"}}}})
                                 << "apiError_count";
        QTest::newRow("unreachable") << CannedReply::unreachable() << "something_went_wrong";
    }
    void onlyAPdfIsWritten() {
        QFETCH(CannedReply, reply);
        QFETCH(QString, messageKey);
        network().addReply("POST", kEndpoint, reply);
        // The fallback to the public server must not find a PDF there either.
        network().addReply("POST", NetworkTestbed::publicServer + kEndpoint, reply);
        const Result<QString> file = download(Checklist::forJob(QStringLiteral("JOB-1"), 3, false));
        QVERIFY(file.isFailure());
        const auto* api = dynamic_cast<const ApiFailure*>(file.failure().get());
        const auto* local = dynamic_cast<const LocalFailure*>(file.failure().get());
        const QString key = api && !api->messageKey().isEmpty() ? api->messageKey() : QStringLiteral("something_went_wrong");
        QVERIFY(api || local);
        QCOMPARE(key, messageKey);
        QCOMPARE(filesInFolder(), QStringList());
    }

    void fileNames_data() {
        QTest::addColumn<std::optional<QString>>("job");
        QTest::addColumn<quint32>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("no job number") << std::optional<QString>() << quint32(7) << "AUFTRAG-null-7.pdf";
        QTest::newRow("job number") << std::optional<QString>(QStringLiteral("A-17")) << quint32(1073741823)
                                    << "AUFTRAG-A-17-1073741823.pdf";
        QTest::newRow("climbing out") << std::optional<QString>(QStringLiteral("../../etc/x")) << quint32(1)
                                      << "AUFTRAG-.._.._etc_x-1.pdf";
        QTest::newRow("windows separators and reserved")
            << std::optional<QString>(QStringLiteral("C:\\a|b?*")) << quint32(2) << "AUFTRAG-C__a_b__-2.pdf";
    }
    void fileNames() {
        QFETCH(std::optional<QString>, job);
        QFETCH(quint32, number);
        QFETCH(QString, name);
        QCOMPARE(ChecklistFile::nameFor(job, number), name);
    }

    void numberIsThirtyBitsOfTheTime_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<quint32>("number");
        QTest::newRow("a moment in 2023") << qint64(1700000000123456) << quint32(406325968);
        QTest::newRow("before the epoch") << qint64(-5) << quint32(4);
        QTest::newRow("largest time") << std::numeric_limits<qint64>::max() << quint32(0);
        QTest::newRow("zero") << qint64(0) << quint32(0);
    }
    void numberIsThirtyBitsOfTheTime() {
        QFETCH(qint64, micros);
        QFETCH(quint32, number);
        QCOMPARE(ChecklistFile::numberAt(micros), number);
        QVERIFY(ChecklistFile::numberAt(micros) <= ChecklistFile::numberMask);
    }

    // A name that is taken -- by an earlier checklist or by a link someone planted -- is never
    // opened: the next copy number is used and what was there stays as it was.
    void takenNamesAreNeverOpened() {
        const qint64 micros = 1700000000123456;
        const quint32 number = ChecklistFile::numberAt(micros);
        const QString first = QDir(folder->path()).filePath(ChecklistFile::nameFor(QStringLiteral("J1"), number));
        {
            QFile earlier(first);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("victim"));
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        const QString second = QDir(folder->path()).filePath(ChecklistFile::nameFor(QStringLiteral("J1"), number, 2));
        QVERIFY(QFile::link(target, second));

        StreamedPdf work(folder->path(), QStringLiteral("work"));
        QVERIFY(writeFile(work.path(), kPdf));
        const QString written = ChecklistFile::placeNew(folder->path(), QStringLiteral("J1"), work, micros);
        QCOMPARE(QFileInfo(written).fileName(), QStringLiteral("AUFTRAG-J1-%1 (3).pdf").arg(number));
        QCOMPARE(contentOf(written), kPdf);
        QCOMPARE(contentOf(first), QByteArray("earlier"));
        QCOMPARE(contentOf(target), QByteArray());
        QVERIFY(!QFileInfo::exists(work.path()));
    }

    void copyNumbersKeepTheTimeNumber() {
        // The largest number stays what it is; a clash numbers the copy, never the time.
        const qint64 micros = ChecklistFile::numberMask;
        QCOMPARE(ChecklistFile::numberAt(micros), ChecklistFile::numberMask);
        QVERIFY(QFile(QDir(folder->path()).filePath(ChecklistFile::nameFor(std::nullopt, ChecklistFile::numberMask)))
                    .open(QIODevice::WriteOnly));
        StreamedPdf work(folder->path(), QStringLiteral("work"));
        QVERIFY(writeFile(work.path(), kPdf));
        QCOMPARE(QFileInfo(ChecklistFile::placeNew(folder->path(), std::nullopt, work, micros)).fileName(),
                 QStringLiteral("AUFTRAG-null-1073741823 (2).pdf"));
    }

    void aMissingFolderFailsWithoutWriting() {
        const QString gone = folder->filePath(QStringLiteral("gone"));
        auto service = std::make_shared<ChecklistApiService>(
            ServiceRegistry::instance().get<ApiService>(ApiServiceNames::downloading));
        ChecklistApiDataSource source(service, gone);
        network().addReply("POST", kEndpoint, CannedReply::bytes(200, kPdf));
        const Result<QString> file =
            awaitTask(source.downloadChecklist(QStringLiteral("JOB-1"), 2, std::nullopt, false));
        QVERIFY(file.isFailure());
        QVERIFY(dynamic_cast<const LocalFailure*>(file.failure().get()));
        QVERIFY(!QFileInfo::exists(gone));
    }

    // The checklist goes into the user's downloads folder (made when missing) under its plain
    // name, and stays there -- after the download's objects are gone and after the next start's
    // sweep of leftovers. Without a folder registered that is the desktop's; tests register one.
    void theChecklistStaysInTheUsersDownloads_data() {
        QTest::addColumn<bool>("registered");
        QTest::newRow("the desktop's downloads folder") << false;
        QTest::newRow("a registered folder") << true;
    }
    void theChecklistStaysInTheUsersDownloads() {
        QFETCH(bool, registered);
        useCase.reset();
        bed.reset();
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        network().addReply("POST", kEndpoint, CannedReply::bytes(200, kPdf));
        QString downloads = home->filePath(QStringLiteral("Downloads"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), downloads);
        Result<QString> file = Result<QString>(QString());
        if (registered) {
            downloads = bed->downloadsFolder();
            checklistInjectionContainer(ServiceRegistry::instance());
            auto registeredUseCase = ServiceRegistry::instance().get<DownloadChecklistUseCase>();
            file = awaitTask(registeredUseCase->call(Checklist::forSerialNumber(QStringLiteral("SN-1"))));
        } else {
            auto service = std::make_shared<ChecklistApiService>(
                ServiceRegistry::instance().get<ApiService>(ApiServiceNames::downloading));
            ChecklistApiDataSource source(service);
            file = awaitTask(source.downloadChecklist(std::nullopt, std::nullopt, QStringLiteral("SN-1"), std::nullopt));
        }
        QVERIFY(file.isValue());
        const QFileInfo written(file.value());
        QCOMPARE(written.absolutePath(), downloads);
        QVERIFY(QRegularExpression(QStringLiteral("^AUFTRAG-null-\\d+\\.pdf$")).match(written.fileName()).hasMatch());
        QCOMPARE(contentOf(file.value()), kPdf);
        QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList{written.fileName()});

        ServiceRegistry::instance().reset();
        QTemporaryDir tempRoot;
        LeftoverSweeper::sweep({.tempRoot = tempRoot.path(), .partNotes = PartFileRegister::defaultFolder(), .workFiles = {}});
        QCOMPARE(contentOf(file.value()), kPdf);
    }
};

QTEST_GUILESS_MAIN(TestChecklistRemote)
#include "tst_checklist_remote.moc"
