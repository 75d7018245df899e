#include "core/app_identity.h"
#include "core/transfer_control.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service_names.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/loopback_http_server.h"
#include "support/network_testbed.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using test_support::awaitTask;

namespace {
// Long enough that only a cancel can end a stalled transfer within a test's wait.
const HttpTimeouts patient{.connect = 30s, .receive = 30s, .send = 30s};

// Every report of a transfer, in order.
struct ProgressLog {
    QList<qint64> done;
    QList<qint64> totals;

    explicit ProgressLog(TransferControl& transfer) {
        QObject::connect(&transfer, &TransferControl::progressed, &transfer,
                         [this](qint64 sent, qint64 total) {
                             done << sent;
                             totals << total;
                         });
    }
};

enum class StopFrom { progressSignal, eventLoop };
} // namespace

Q_DECLARE_METATYPE(StopFrom)

// Progress and cancel of the request engine, on a real network manager against a real server
// on loopback.
class TestTransfers : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<NetworkTestbed> bed;
    QTemporaryDir dir;

    ApiService& api() { return bed->service(ApiServiceNames::main, patient); }

    // A multipart upload of one file of `size` bytes.
    std::shared_ptr<FormData> formOf(qsizetype size) {
        const QString path = dir.filePath(QStringLiteral("upload.bin"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'u')) != size)
            return nullptr;
        file.close();
        auto form = std::make_shared<FormData>();
        form->addField(QStringLiteral("id"), QStringLiteral("Hall 7"));
        form->addFile(QStringLiteral("file"), path);
        return form;
    }

    // Cancels `transfer` at its first report: inside that report, or from the event loop as a
    // button would.
    static void stopAtFirstReport(const std::shared_ptr<TransferControl>& transfer, StopFrom from) {
        TransferControl* control = transfer.get();
        QObject::connect(control, &TransferControl::progressed, control, [control, from] {
            if (from == StopFrom::progressSignal)
                control->cancel();
            else
                QTimer::singleShot(0, control, &TransferControl::cancel);
        });
    }

    static void addStopRows() {
        QTest::addColumn<StopFrom>("from");
        QTest::newRow("inside the progress report") << StopFrom::progressSignal;
        QTest::newRow("from the event loop") << StopFrom::eventLoop;
    }

private Q_SLOTS:
    void init() {
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.0.0"), AppIdentity::Channel::test));
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->listen());
        bed = std::make_unique<NetworkTestbed>(server->address(), server->address(),
                                               std::make_shared<QNetworkAccessManager>());
        bed->sessions().setToken(jwtToken({{"sub", "7"}}));
    }
    void cleanup() {
        bed.reset();
        server.reset();
    }

    void uploadProgressReachesTheWholeBody() {
        server->route("POST", "/v1/bundle", LoopbackResponse::json(201, Json::object()));
        const auto form = formOf(2 * 1024 * 1024);
        QVERIFY(form);
        auto transfer = std::make_shared<TransferControl>();
        const ProgressLog log(*transfer);
        const ApiService::Args args{.formData = form, .transfer = transfer};

        const JsonResponse response =
            awaitTask(api().getApiResponse(ApiMethods::POST, apiConstants().bundle.saveBundleEndpoint, args));
        QCOMPARE(response.code(), std::optional(200));
        const qint64 sent = server->requests().constLast().body.size();
        QVERIFY(sent > 2 * 1024 * 1024);
        QVERIFY(!log.done.isEmpty());
        QVERIFY(std::is_sorted(log.done.begin(), log.done.end()));
        QCOMPARE(log.done.constLast(), sent);
        // Only the upload is told: the reply that follows does not restart the count.
        QCOMPARE(log.totals.constLast(), sent);
    }

    // The server stops reading, so the upload can only end by the cancel.
    void cancelStopsAnUploadMidWay_data() { addStopRows(); }
    void cancelStopsAnUploadMidWay() {
        QFETCH(StopFrom, from);
        server->route("POST", "/v1/bundle", LoopbackResponse::withMode(LoopbackResponse::Mode::stallReading));
        const auto form = formOf(16 * 1024 * 1024);
        QVERIFY(form);
        auto transfer = std::make_shared<TransferControl>();
        stopAtFirstReport(transfer, from);
        const ApiService::Args args{.formData = form, .transfer = transfer};

        const JsonResponse response = awaitTask(
            api().getApiResponse(ApiMethods::POST, apiConstants().bundle.saveBundleEndpoint, args), 5000);
        QVERIFY(!response.code());
        QVERIFY(transfer->isCancelled());
        QVERIFY(transfer->done() > 0 && transfer->done() < transfer->total());
    }

    void downloadProgressFollowsTheBody() {
        const QByteArray pdf = "%PDF-1.7\n" + QByteArray(200 * 1024, 'p');
        server->route("GET", "/v1/report/create/Hall%207", LoopbackResponse::bytes(pdf).trickled(4, 20));
        auto transfer = std::make_shared<TransferControl>();
        const ProgressLog log(*transfer);
        qint64 lastCallback = -1;
        const ProgressCallback onProgress = [&lastCallback](qint64 done, qint64) { lastCallback = done; };
        const ApiService::Args args{.transfer = transfer};

        const BytesResponse response = awaitTask(api().getApiResponse(
            ApiMethods::GET, apiConstants().bundle.downloadBundleEndpoint("Hall 7"), onProgress, args));
        QCOMPARE(response.data(), std::optional(pdf));
        QVERIFY2(log.done.size() > 1, "progress is told while the body arrives");
        QVERIFY(std::is_sorted(log.done.begin(), log.done.end()));
        QCOMPARE(log.done.constLast(), qint64(pdf.size()));
        QCOMPARE(log.totals.constLast(), qint64(pdf.size()));
        // The callback keeps working next to the transfer.
        QCOMPARE(lastCallback, qint64(pdf.size()));
    }

    void cancelStopsADownloadMidWay_data() { addStopRows(); }
    void cancelStopsADownloadMidWay() {
        QFETCH(StopFrom, from);
        const QByteArray pdf = "%PDF-1.7\n" + QByteArray(200 * 1024, 'p');
        // The whole body would take six seconds, twice what the test waits.
        server->route("GET", "/v1/report/create/Hall%207", LoopbackResponse::bytes(pdf).trickled(20, 300));
        auto transfer = std::make_shared<TransferControl>();
        stopAtFirstReport(transfer, from);
        const ApiService::Args args{.transfer = transfer};

        const BytesResponse response =
            awaitTask(api().getApiResponse(ApiMethods::GET, apiConstants().bundle.downloadBundleEndpoint("Hall 7"),
                                           ProgressCallback(), args),
                      3000);
        QVERIFY(!response.code());
        QVERIFY(!response.data());
        QVERIFY(transfer->done() < qint64(pdf.size()));
    }

    void aTransferStoppedBeforeSendingSendsNothing() {
        server->route("POST", "/v1/bundle", LoopbackResponse::json(201, Json::object()));
        auto transfer = std::make_shared<TransferControl>();
        transfer->cancel();
        HttpClient& client = api().client();
        RequestOptions request = client.newRequest();
        request.method = "POST";
        request.path = server->address() + QStringLiteral("/v1/bundle");
        request.body = Json{{"id", "Hall 7"}};
        request.transfer = transfer;

        const HttpOutcome outcome = awaitTask(client.fetch(std::move(request)));
        const auto* error = std::get_if<HttpError>(&outcome);
        QVERIFY(error);
        QCOMPARE(toString(error->kind), toString(HttpErrorKind::cancel));
        QCoreApplication::processEvents();
        QCOMPARE(server->connectionCount(), 0);
        QVERIFY(server->requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTransfers)
#include "tst_transfers.moc"
