#include "data/core/network/http_client.h"
#include "support/await_task.h"
#include "support/full_backlog_listener.h"
#include "support/loopback_http_server.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTest>

using namespace std::chrono_literals;
using test_support::awaitTask;

Q_DECLARE_METATYPE(LoopbackResponse)
Q_DECLARE_METATYPE(std::optional<HttpErrorKind>)
Q_DECLARE_METATYPE(HttpTimeouts)

namespace {
const HttpTimeouts limits{.connect = 400ms, .receive = 400ms, .send = 400ms};

// More than the sending side can buffer (its socket buffer grows up to the system's
// maximum), so an upload into a server that stops reading really stalls.
std::size_t stallingUploadSize() {
    qint64 sendBufferMax = 4 * 1024 * 1024;
    QFile limits(QStringLiteral("/proc/sys/net/ipv4/tcp_wmem"));
    if (limits.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = limits.readAll().simplified().split(' ');
        if (fields.size() == 3)
            sendBufferMax = qMax(sendBufferMax, fields[2].toLongLong());
    }
    return static_cast<std::size_t>(2 * sendBufferMax + 1024 * 1024);
}
} // namespace

// Connect, send and receive time-outs and the connection failures, each shown on real
// sockets: a server that is late, slow, stalled, silent, full or absent.
class TestTransportTimeouts : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<QNetworkAccessManager> manager;

    HttpOutcome fetch(const QString& base, const QByteArray& method, const QString& path,
                      RequestBody body = {}, HttpTimeouts timeouts = limits) {
        HttpClientOptions options;
        options.baseUrl = base;
        options.timeouts = timeouts;
        const HttpClient client(manager, options);
        RequestOptions request = client.newRequest();
        request.method = method;
        request.path = path;
        request.body = std::move(body);
        return awaitTask(client.fetch(request), 10000);
    }

private Q_SLOTS:
    void init() { manager = std::make_shared<QNetworkAccessManager>(); }
    void cleanup() { manager.reset(); }

    void slowServers_data() {
        QTest::addColumn<LoopbackResponse>("response");
        QTest::addColumn<HttpTimeouts>("timeouts");
        QTest::addColumn<std::optional<HttpErrorKind>>("kind");
        using Mode = LoopbackResponse::Mode;
        const LoopbackResponse ok = LoopbackResponse::text(200, QByteArray(4000, 'x'));
        HttpTimeouts bounded = limits;
        bounded.total = 1000ms;
        HttpTimeouts paced = limits;
        paced.minBytesPerSecond = 2000;
        paced.rateWindow = 200ms;
        QTest::newRow("never answers")
            << LoopbackResponse::withMode(Mode::neverAnswer) << limits << std::optional(HttpErrorKind::receiveTimeout);
        QTest::newRow("headers too late") << ok.delayed(1200) << limits << std::optional(HttpErrorKind::receiveTimeout);
        QTest::newRow("headers late but in time") << ok.delayed(100) << limits << std::optional<HttpErrorKind>();
        QTest::newRow("stalls mid-body") << [] {
            LoopbackResponse stalled = LoopbackResponse::text(200, QByteArray(4000, 'x'));
            stalled.mode = LoopbackResponse::Mode::stallBody;
            return stalled;
        }() << limits << std::optional(HttpErrorKind::receiveTimeout);
        // Longer in total than the gap limit, but no gap between chunks reaches it.
        QTest::newRow("slow but steady body") << ok.trickled(6, 150) << limits << std::optional<HttpErrorKind>();
        QTest::newRow("closes without a word")
            << LoopbackResponse::withMode(Mode::closeAtOnce) << limits << std::optional(HttpErrorKind::unknown);
        // A drip never trips a gap limit; the whole-request limits stop it.
        QTest::newRow("drips past the total")
            << ok.trickled(20, 150) << bounded << std::optional(HttpErrorKind::receiveTimeout);
        QTest::newRow("done within the total") << ok.trickled(3, 100) << bounded << std::optional<HttpErrorKind>();
        QTest::newRow("drips below the least pace")
            << LoopbackResponse::text(200, QByteArray(400, 'x')).trickled(40, 100) << paced
            << std::optional(HttpErrorKind::receiveTimeout);
        QTest::newRow("slow but above the least pace") << ok.trickled(8, 100) << paced << std::optional<HttpErrorKind>();
        // Longer than a window before the first byte: the wait is the gap limits' to judge.
        QTest::newRow("late start, then fast") << ok.delayed(300) << paced << std::optional<HttpErrorKind>();
    }
    void slowServers() {
        QFETCH(LoopbackResponse, response);
        QFETCH(HttpTimeouts, timeouts);
        QFETCH(std::optional<HttpErrorKind>, kind);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", "/v1/slow", response);

        const HttpOutcome outcome = fetch(server.address() + "/v1", "GET", "/slow", {}, timeouts);
        if (!kind) {
            QVERIFY(std::holds_alternative<HttpResponse>(outcome));
            QCOMPARE(std::get<Json>(std::get<HttpResponse>(outcome).data).get<std::string>().size(),
                     static_cast<std::size_t>(response.body.size()));
            return;
        }
        QVERIFY(std::holds_alternative<HttpError>(outcome));
        const HttpError& error = std::get<HttpError>(outcome);
        QCOMPARE(toString(error.kind), toString(*kind));
        QVERIFY(error.hasNoReply());
        if (*kind == HttpErrorKind::unknown)
            QVERIFY2(error.message.startsWith(QLatin1String(socketExceptionMarker)),
                     qPrintable(error.message));
        // Which limit ended it is told apart for the log.
        if (timeouts.total.count() > 0)
            QVERIFY2(error.message.contains(QLatin1String("longer than")), qPrintable(error.message));
        if (timeouts.minBytesPerSecond > 0)
            QVERIFY2(error.message.contains(QLatin1String("bytes a second")), qPrintable(error.message));
    }

    void uploadIntoAServerThatStopsReading() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("POST", "/v1/upload", LoopbackResponse::withMode(LoopbackResponse::Mode::stallReading));

        const HttpOutcome outcome = fetch(server.address() + "/v1", "POST", "/upload",
                                          Json{{"blob", std::string(stallingUploadSize(), 'b')}});
        QVERIFY(std::holds_alternative<HttpError>(outcome));
        QCOMPARE(toString(std::get<HttpError>(outcome).kind), toString(HttpErrorKind::sendTimeout));
    }

    void connectionThatIsNeverMade() {
        FullBacklogListener listener;
        if (!listener.start())
            QSKIP("this system completes every loopback handshake; no hanging connect to test against");
        const HttpOutcome outcome = fetch(listener.address() + "/v1", "GET", "/anything");
        QVERIFY(std::holds_alternative<HttpError>(outcome));
        QCOMPARE(toString(std::get<HttpError>(outcome).kind), toString(HttpErrorKind::connectionTimeout));
    }

    void nothingListening() {
        const QString base = QStringLiteral("http://127.0.0.1:%1/v1").arg(LoopbackHttpServer::closedPort());
        const HttpOutcome outcome = fetch(base, "GET", "/anything");
        QVERIFY(std::holds_alternative<HttpError>(outcome));
        QCOMPARE(toString(std::get<HttpError>(outcome).kind), toString(HttpErrorKind::connectionError));
        QVERIFY(std::get<HttpError>(outcome).hasNoReply());
    }

    // The limits restart with every step: a keep-alive connection that served one request
    // quickly still gives the next one its full receive limit.
    void reusedConnectionKeepsItsLimits() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", "/v1/fast", LoopbackResponse::json(200, {{"ok", true}}));
        server.route("GET", "/v1/late", LoopbackResponse::json(200, {{"ok", true}}).delayed(200));
        QVERIFY(std::holds_alternative<HttpResponse>(fetch(server.address() + "/v1", "GET", "/fast")));
        QVERIFY(std::holds_alternative<HttpResponse>(fetch(server.address() + "/v1", "GET", "/late")));
        QCOMPARE(server.connectionCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransportTimeouts)
#include "tst_transport_timeouts.moc"
