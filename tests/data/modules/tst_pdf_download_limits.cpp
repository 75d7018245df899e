#include "core/api_failure.h"
#include "core/part_file_register.h"
#include "core/service_registry.h"
#include "data/core/network/api_service_names.h"
#include "data/modules/bundle/remote/bundle_api_data_source.h"
#include "data/modules/checklist/remote/checklist_api_data_source.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/loopback_http_server.h"
#include "support/network_testbed.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using test_support::awaitTask;

namespace {
enum class Download { report, checklist };

const QByteArray kPdfStart = QByteArrayLiteral("%PDF-1.4\n");
const QString kReportPath = QStringLiteral("/v1/report/create/Hall%207");
const QString kChecklistPath = QStringLiteral("/v1/report/checklist");

// A block of a stream that never ends; the first one opens like a PDF, so only the limits can
// stop it.
QByteArray endlessBlock() { return kPdfStart + QByteArray(64 * 1024, 'x'); }

QStringList everythingIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
} // namespace

Q_DECLARE_METATYPE(Download)
Q_DECLARE_METATYPE(LoopbackResponse)
Q_DECLARE_METATYPE(ReplyCap)

// A server that streams without end, or longer than a download may take: the report and the
// checklist download stop at their cap or deadline, report it with a message of their own and
// leave no file; a download within them streams into its work file as it comes.
class TestPdfDownloadLimits : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> folder;

    std::shared_ptr<ApiService> downloading() {
        bed->service(ApiServiceNames::downloading, HttpTimeouts{.connect = 2s, .receive = 3s, .send = 3s});
        return ServiceRegistry::instance().get<ApiService>(ApiServiceNames::downloading);
    }
    QCoro::Task<Result<QString>> start(Download kind, ReplyCap cap) {
        if (kind == Download::report) {
            auto service = std::make_shared<BundleApiService>(
                ServiceRegistry::instance().get<ApiService>(ApiServiceNames::main), downloading(), cap);
            auto source = std::make_shared<BundleApiDataSource>(service);
            return source->downloadBundlePdf(QStringLiteral("Hall 7"), folder->path(), nullptr);
        }
        auto source = std::make_shared<ChecklistApiDataSource>(
            std::make_shared<ChecklistApiService>(downloading(), cap), folder->path());
        return source->downloadChecklist(QStringLiteral("J-1"), 1, std::nullopt, false);
    }
    void route(Download kind, LoopbackResponse response) {
        if (kind == Download::report)
            server->route("GET", kReportPath, std::move(response));
        else
            server->route("POST", kChecklistPath, std::move(response));
    }

private Q_SLOTS:
    void init() {
        // The notes of work files go into the data folder of a home of the test's own.
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        qputenv("HOME", home->path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->listen());
        bed = std::make_unique<NetworkTestbed>(server->address(), server->address(),
                                               std::make_shared<QNetworkAccessManager>());
        bed->sessions().setToken(jwtToken({{"sub", "7"}}));
    }
    void cleanup() {
        bed.reset();
        server.reset();
        folder.reset();
        home.reset();
    }

    void refusedAtTheLimit_data() {
        QTest::addColumn<Download>("kind");
        QTest::addColumn<LoopbackResponse>("response");
        QTest::addColumn<ReplyCap>("cap");
        QTest::addColumn<QString>("messageKey");
        const LoopbackResponse endless = LoopbackResponse::bytes(endlessBlock()).endlessly(1);
        LoopbackResponse announced = endless;
        announced.headers.append({"Content-Length", QByteArray::number(10LL * 1024 * 1024 * 1024)});
        const LoopbackResponse slow = LoopbackResponse::bytes(kPdfStart + QByteArray(512, 'x')).endlessly(50);
        const ReplyCap small{.maxBytes = 1024 * 1024, .total = 60s};
        const ReplyCap roomyButShort{.maxBytes = 1024 * 1024 * 1024, .total = 1s};
        for (const Download kind : {Download::report, Download::checklist}) {
            const char* name = kind == Download::report ? "report" : "checklist";
            QTest::addRow("%s, endless stream over the cap", name) << kind << endless << small << "download_too_large";
            QTest::addRow("%s, announced over the cap", name) << kind << announced << small << "download_too_large";
            QTest::addRow("%s, slow stream past the deadline", name)
                << kind << slow << roomyButShort << "download_took_too_long";
        }
    }
    void refusedAtTheLimit() {
        QFETCH(Download, kind);
        QFETCH(LoopbackResponse, response);
        QFETCH(ReplyCap, cap);
        QFETCH(QString, messageKey);
        route(kind, response);
        const Result<QString> result = awaitTask(start(kind, cap), 20000);
        QVERIFY(result.isFailure());
        const auto* refusal = dynamic_cast<const ApiFailure*>(result.failure().get());
        QVERIFY(refusal);
        QCOMPARE(refusal->messageKey(), messageKey);
        // Neither the work file nor a final one stays, and nothing stays noted.
        QCOMPARE(everythingIn(folder->path()), QStringList());
        QCOMPARE(everythingIn(PartFileRegister::defaultFolder()), QStringList());
    }

    // Within the limits, the reply goes into the hidden work file as it arrives, not into memory
    // until it ends; the finished PDF takes its name and the work file is gone.
    void streamsIntoTheWorkFileAsItArrives_data() {
        QTest::addColumn<Download>("kind");
        QTest::newRow("report") << Download::report;
        QTest::newRow("checklist") << Download::checklist;
    }
    void streamsIntoTheWorkFileAsItArrives() {
        QFETCH(Download, kind);
        const QByteArray pdf = kPdfStart + QByteArray(200 * 1024, 'p') + "%%EOF\n";
        route(kind, LoopbackResponse::bytes(pdf).trickled(20, 100));
        auto outcome = std::make_shared<test_support::TaskOutcome<Result<QString>>>();
        test_support::runTaskInto(start(kind, ReplyCap{.maxBytes = 1024 * 1024, .total = 30s}), outcome);
        const auto partSize = [this]() -> qint64 {
            for (const QString& name : everythingIn(folder->path()))
                if (name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".part")))
                    return QFileInfo(folder->filePath(name)).size();
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(partSize() > 0 && !outcome->done, 5000);
        QVERIFY(partSize() < pdf.size());
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000);
        QVERIFY(!outcome->error);
        const Result<QString>& written = *outcome->value;
        QVERIFY(written.isValue());
        QFile file(written.value());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf);
        QCOMPARE(everythingIn(folder->path()), QStringList{QFileInfo(written.value()).fileName()});
    }

    // The company-network server does not answer: the repeat on the public server writes into the
    // same work file.
    void theRepeatOnThePublicServerStreamsToo_data() { streamsIntoTheWorkFileAsItArrives_data(); }
    void theRepeatOnThePublicServerStreamsToo() {
        QFETCH(Download, kind);
        bed.reset();
        bed = std::make_unique<NetworkTestbed>(
            QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort()), server->address(),
            std::make_shared<QNetworkAccessManager>());
        bed->sessions().setToken(jwtToken({{"sub", "7"}}));
        const QByteArray pdf = kPdfStart + QByteArray(1000, 'p');
        route(kind, LoopbackResponse::bytes(pdf));
        const Result<QString> written = awaitTask(start(kind, ReplyCap{.maxBytes = 1024 * 1024, .total = 30s}), 10000);
        QVERIFY(written.isValue());
        QFile file(written.value());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf);
    }
};

QTEST_GUILESS_MAIN(TestPdfDownloadLimits)
#include "tst_pdf_download_limits.moc"
