#include "core/service_registry.h"
#include "core/transfer_control.h"
#include "di/modules/auth_injection_container.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/network_testbed.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTest>
#include <memory>

using test_support::awaitTask;
using Outcome = AuthorizedImageLoader::Outcome;
using Fetched = AuthorizedImageLoader::Fetched;

namespace {
const QString server = NetworkTestbed::localServer;
const QString originalPath = QStringLiteral("/pictures/b1/original.jpg");
const QString originalUrl = server + originalPath;
// Not a picture at all: the bytes come back as the server sent them, nothing is decoded.
const QByteArray originalBytes =
    QByteArray("\xff\xd8\xff raw bytes of the original ") + QByteArray(5000, '\x01');
} // namespace

// The originals of pictures, for saving and copying (thumbnails: tst_authorized_image).
class TestAuthorizedImageLoader : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    std::shared_ptr<AuthorizedImageLoader> loader;

    void start(std::shared_ptr<QNetworkAccessManager> manager = nullptr, const QString& local = server) {
        bed = std::make_unique<NetworkTestbed>(local, NetworkTestbed::publicServer, std::move(manager));
        bed->sessions().setToken(QStringLiteral("token-1"));
        auto& registry = ServiceRegistry::instance();
        authInjectionContainer(registry);
        // Room for one thumbnail of 1000 bytes and a little more, not for an original.
        registry.registerLazySingleton<AuthorizedImageLoader>([](ServiceRegistry& services) {
            return std::make_shared<AuthorizedImageLoader>(services.get<QNetworkAccessManager>(),
                                                           AuthorizedImageLoader::sessionTokenSource(), 1500);
        });
        loader = registry.get<AuthorizedImageLoader>();
    }
    FakeNetworkAccessManager& network() { return *bed->fake(); }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("zelmo.failure=false\nzelmo.network=false\nzelmo.app=false"));
    }
    void cleanup() {
        loader.reset();
        bed.reset();
    }

    void originalsComeUnchangedAndLeaveTheCacheAlone() {
        start();
        const QString thumbnail =
            AuthorizedImageLoader::addressOf(server + "/pictures/t.png", ImageQuality::low);
        network().addReply("GET", "/pictures/t.png", CannedReply::bytes(200, QByteArray(1000, 't')));
        network().addReply("GET", originalPath, CannedReply::bytes(200, originalBytes));
        QCOMPARE(awaitTask(loader->fetch(thumbnail)).outcome, Outcome::loaded);

        for (int round = 1; round <= 2; ++round) {
            const Fetched original = awaitTask(loader->fetchOriginal(originalUrl));
            QCOMPARE(original.outcome, Outcome::loaded);
            QCOMPARE(original.bytes, originalBytes);
            // Each time from the server: originals are never kept, and the thumbnail stays.
            QCOMPARE(network().requestsTo(originalPath).size(), round);
            QVERIFY(!loader->isCached(originalUrl));
            QVERIFY(loader->isCached(thumbnail));
            QCOMPARE(loader->cachedBytes(), 1000);
        }
        const RecordedRequest sent = network().requestsTo(originalPath).last();
        QCOMPARE(sent.url.toString(QUrl::FullyEncoded), originalUrl); // no quality text
        QCOMPARE(sent.header("Authorization"), std::optional<QByteArray>("Bearer token-1"));
        QCOMPARE(bed->sessions().reads, 1); // the token read for the thumbnail serves the original too
    }

    // The token goes to the two configured servers alone, judged by scheme, host and port; any
    // other address is fetched without it, and the first of those is logged, once.
    void theTokenGoesOnlyToTheServers_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("carriesToken");
        QTest::newRow("company-network server") << server + "/p/1.jpg" << true;
        QTest::newRow("public server") << NetworkTestbed::publicServer + "/p/2.jpg" << true;
        QTest::newRow("another host") << QStringLiteral("http://pictures.example.net:7799/p/4.jpg") << false;
        QTest::newRow("same host, another port") << QStringLiteral("http://10.0.0.1:7800/p/5.jpg") << false;
        QTest::newRow("same host, default port") << QStringLiteral("http://10.0.0.1/p/6.jpg") << false;
        QTest::newRow("same host and port, https") << QStringLiteral("https://10.0.0.1:7799/p/7.jpg") << false;
        QTest::newRow("a server's name inside another host")
            << QStringLiteral("http://10.0.0.1.example.net:7799/p/8.jpg") << false;
    }
    void theTokenGoesOnlyToTheServers() {
        QFETCH(QString, address);
        QFETCH(bool, carriesToken);
        start();
        const QUrl url(address);
        network().addReply("GET", address, CannedReply::bytes(200, originalBytes));
        static QStringList logged;
        logged.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.network.warning=true"));
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains(QStringLiteral("outside the configured servers")))
                logged << text;
        });
        const Fetched first = awaitTask(loader->fetchOriginal(address));
        const Fetched second = awaitTask(loader->fetch(AuthorizedImageLoader::addressOf(address, ImageQuality::low)));
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.network=false"));
        QCOMPARE(first.outcome, Outcome::loaded);
        QCOMPARE(second.outcome, Outcome::loaded);
        const QList<RecordedRequest> sent = network().requests();
        QCOMPARE(sent.size(), 2);
        for (const RecordedRequest& request : sent)
            QCOMPARE(request.header("Authorization").has_value(), carriesToken);
        QCOMPARE(logged.size(), carriesToken ? 0 : 1);
        if (!carriesToken) {
            QVERIFY(logged.constFirst().contains(url.host()));
            QVERIFY(!logged.constFirst().contains(QStringLiteral("token-1")));
        }
    }

    void unusableRepliesFail_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("outcome");
        const QByteArray picture = QByteArrayLiteral("image/jpeg");
        QTest::newRow("redirect, not followed") << 302 << originalBytes << picture << true << int(Outcome::failed);
        QTest::newRow("not found") << 404 << QByteArray("{}") << picture << true << int(Outcome::failed);
        QTest::newRow("empty body") << 200 << QByteArray() << picture << true << int(Outcome::failed);
        QTest::newRow("nobody signed in") << 200 << originalBytes << picture << false << int(Outcome::noSession);
        // What a proxy or a portal sends with a success status is no picture.
        QTest::newRow("a page") << 200 << QByteArray("<html><body>Sign in first</body></html>")
                                << QByteArray("text/html; charset=utf-8") << true << int(Outcome::failed);
        QTest::newRow("a message") << 200 << QByteArray(R"({"message":"maintenance"})")
                                   << QByteArray("application/json") << true << int(Outcome::failed);
    }
    void unusableRepliesFail() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, signedIn);
        QFETCH(int, outcome);
        start();
        if (!signedIn)
            bed->sessions().session.reset();
        CannedReply reply = CannedReply::bytes(status, body);
        reply.headers = {{"Content-Type", contentType}};
        reply.headers.append({"Location", (server + "/elsewhere.jpg").toLatin1()});
        network().addReply("GET", originalPath, reply);
        network().addReply("GET", "/elsewhere.jpg", CannedReply::bytes(200, originalBytes));

        const Fetched fetched = awaitTask(loader->fetchOriginal(originalUrl));
        QCOMPARE(int(fetched.outcome), outcome);
        QVERIFY(fetched.bytes.isEmpty());
        QCOMPARE(network().requestsTo(originalPath).size(), signedIn ? 1 : 0);
        QCOMPARE(network().requestsTo(QStringLiteral("/elsewhere.jpg")).size(), 0);
    }

    void aCancelAbortsTheRequest_data() {
        QTest::addColumn<bool>("realSockets");
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("cancelled before it starts") << false << true;
        QTest::newRow("cancelled on the way, fake network") << false << false;
        QTest::newRow("cancelled on the way, real sockets") << true << false;
    }
    void aCancelAbortsTheRequest() {
        QFETCH(bool, realSockets);
        QFETCH(bool, beforeStart);
        LoopbackHttpServer loopback;
        if (realSockets) {
            QVERIFY(loopback.listen());
            start(std::make_shared<QNetworkAccessManager>(), loopback.address());
            LoopbackResponse stalled = LoopbackResponse::bytes(originalBytes);
            stalled.mode = LoopbackResponse::Mode::stallBody;
            loopback.route("GET", originalPath, stalled);
        } else {
            start();
            network().addReply("GET", originalPath, CannedReply::hanging(CannedReply::Stage::stallBody));
        }
        const auto requestsSent = [&] {
            return realSockets ? loopback.requests().size() : network().requestsTo(originalPath).size();
        };
        auto transfer = std::make_shared<TransferControl>();
        if (beforeStart)
            transfer->cancel();

        auto outcome = std::make_shared<test_support::TaskOutcome<Fetched>>();
        test_support::runTaskInto(
            loader->fetchOriginal((realSockets ? loopback.address() : server) + originalPath, transfer),
            outcome);
        if (!beforeStart) {
            QTRY_COMPARE_WITH_TIMEOUT(requestsSent(), 1, 5000);
            QTest::qWait(50);
            QVERIFY(!outcome->done); // stalled until the cancel
            transfer->cancel();
        }
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        QVERIFY(!outcome->error);
        QCOMPARE(outcome->value->outcome, Outcome::failed);
        QVERIFY(outcome->value->bytes.isEmpty());
        QCOMPARE(requestsSent(), beforeStart ? 0 : 1);
    }
};

QTEST_MAIN(TestAuthorizedImageLoader)
#include "tst_authorized_image_loader.moc"
