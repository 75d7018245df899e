#include "core/app_identity.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service.h"
#include "data/core/network/api_service_names.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/loopback_http_server.h"
#include "support/multipart_body.h"
#include "support/network_testbed.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using test_support::awaitTask;

namespace {
const QString token = jwtToken({{"sub", "7"}});
} // namespace

// The request engine on a real network manager against a real HTTP server on loopback.
class TestEngineLoopback : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<NetworkTestbed> bed;

    // The company-network server is `local`; the public server is the test server.
    void start(const QString& local) {
        bed = std::make_unique<NetworkTestbed>(local, server->address(),
                                               std::make_shared<QNetworkAccessManager>());
        bed->sessions().setToken(token);
        bed->settings().setString("locale", "en");
    }
    ApiService& api(const QString& name = ApiServiceNames::main) {
        return bed->service(name, HttpTimeouts{.connect = 2s, .receive = 2s, .send = 2s});
    }

private Q_SLOTS:
    void init() {
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.0.0"), AppIdentity::Channel::test));
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->listen());
    }
    void cleanup() {
        bed.reset();
        server.reset();
    }

    void getWithPagingKeys() {
        start(server->address());
        server->route("GET", "/v1/bundle",
                      LoopbackResponse::json(200, {{"data", Json::array({{{"name", "a"}}})}}));

        const JsonResponse response = awaitTask(api().getApiResponse(
            ApiMethods::GET, apiConstants().bundle.base,
            {.params = Json{{"search", "Hall 7 & co"}, {"filter", R"({"type":"reports"})"}},
             .infinitePaginationParams = InfinitePaginationParams{25, 2}}));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(jsonText(response.data().value()), QStringLiteral(R"({"data":[{"name":"a"}]})"));

        const RecordedRequest got = server->requests().constLast();
        QCOMPARE(got.method, QByteArray("GET"));
        QCOMPARE(got.queryKeys(), QStringList({"search", "filter", "limit", "page"}));
        QCOMPARE(got.queryValue("search"), QStringLiteral("Hall 7 & co"));
        QCOMPARE(got.queryValue("filter"), QStringLiteral(R"({"type":"reports"})"));
        QCOMPARE(got.queryValue("limit"), QStringLiteral("25"));
        QCOMPARE(got.queryValue("page"), QStringLiteral("2"));
        QCOMPARE(got.header("Authorization"), ("Bearer " + token).toUtf8());
        QCOMPARE(got.header("platform"), QByteArray("undefined"));
        QCOMPARE(got.header("app_version"), QByteArray("1.0.0"));
        QCOMPARE(got.header("accept_language"), QByteArray("en"));
    }

    void redirectIsAFailureAndTheTokenStaysHome() {
        LoopbackHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.route("GET", "/steal", LoopbackResponse::json(200, {{"data", Json::array()}}));
        start(server->address());
        LoopbackResponse moved = LoopbackResponse::json(302, {{"message", "moved"}});
        moved.headers.append({"Location", (elsewhere.address() + QStringLiteral("/steal")).toUtf8()});
        server->route("GET", "/v1/bundle", moved);

        const JsonResponse response = awaitTask(api().getApiResponse(ApiMethods::GET, apiConstants().bundle.base));
        QCOMPARE(response.httpCode(), std::optional(302));
        QCOMPARE(response.code(), std::optional(302));
        QVERIFY(!response.data());
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void postWithJson() {
        start(server->address());
        server->route("POST", "/v1/auth/login", LoopbackResponse::json(201, {{"access_token", "t"}}));

        const JsonResponse response =
            awaitTask(api(ApiServiceNames::noAuth)
                          .getApiResponse(ApiMethods::POST, apiConstants().auth.loginEndpoint,
                                          {.params = Json{{"username", "ana"}, {"password", "pw"}}}));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(response.httpCode(), std::optional(201));
        const RecordedRequest got = server->requests().constLast();
        QCOMPARE(got.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(got.body, QByteArray(R"({"username":"ana","password":"pw"})"));
        QVERIFY(!got.header("Authorization"));
    }

    void multipartWithFiles() {
        start(server->address());
        server->route("POST", "/v1/bundle", LoopbackResponse::json(200, Json::object()));
        QTemporaryDir dir;
        QByteArray big(300 * 1024, '\0');
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char(i * 31 % 251);
        const QList<QPair<QString, QByteArray>> files{{"one.jpg", big}, {"two.png", "PNG"}};
        auto form = std::make_shared<FormData>();
        form->addField("id", QStringLiteral("Halle Süd"));
        for (const auto& [name, content] : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            form->addFile("file", file.fileName());
        }

        const JsonResponse response = awaitTask(api().getApiResponse(
            ApiMethods::POST, apiConstants().bundle.saveBundleEndpoint, {.formData = form}));
        QCOMPARE(response.code(), std::optional(200));
        const RecordedRequest got = server->requests().constLast();
        const auto parts = MultipartBody::parse(got.body, got.header("Content-Type").value_or(""));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0].name, QStringLiteral("id"));
        QCOMPARE(parts[0].content, QStringLiteral("Halle Süd").toUtf8());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(parts[i + 1].name, QStringLiteral("file"));
            QCOMPARE(parts[i + 1].fileName, files[i].first);
            QCOMPARE(parts[i + 1].content, files[i].second);
        }
    }

    // A page is read no further than its items and the byte cap, whatever the server sends; a
    // reply that keeps to the page is read whole and logs nothing.
    void aListPageIsCutAtItsItemsAndTheByteCap_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("leastKept");
        QTest::addColumn<int>("mostKept");
        QTest::newRow("the page as asked") << 20 << 20 << qint64(0) << 1 << 20 << 20;
        QTest::newRow("more items than asked") << 5000 << 20 << qint64(0) << 1 << 20 << 20;
        QTest::newRow("more bytes than the cap") << 5000 << 5000 << qint64(8192) << 1 << 1 << 8192 / 100;
        QTest::newRow("more bytes than the cap, in pieces") << 5000 << 5000 << qint64(8192) << 20 << 1 << 8192 / 100;
    }
    void aListPageIsCutAtItsItemsAndTheByteCap() {
        QFETCH(int, sent);
        QFETCH(int, perPage);
        QFETCH(qint64, cap);
        QFETCH(int, pieces);
        QFETCH(int, leastKept);
        QFETCH(int, mostKept);
        start(server->address());
        Json items = Json::array();
        for (int i = 0; i < sent; ++i)
            items.push_back({{"name", toStd(QStringLiteral("b%1").arg(i, 5, 10, QLatin1Char('0')))},
                             {"pad", std::string(80, 'x')}});
        server->route("GET", "/v1/bundle",
                      LoopbackResponse::json(200, {{"data", items}}).trickled(pieces, pieces > 1 ? 5 : 0));
        const bool cut = sent > perPage || cap > 0;
        if (cut)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("server fault: .*/v1/bundle"));
        QTest::failOnWarning(QRegularExpression("server fault"));

        HttpClientOptions options;
        options.timeouts = {.connect = 2s, .receive = 2s, .send = 2s};
        ApiService capped(std::make_shared<HttpClient>(std::make_shared<QNetworkAccessManager>(), options,
                                                       HttpClient::Interceptors{}),
                          cap);
        const JsonResponse response = awaitTask(capped.getApiResponse(
            ApiMethods::GET, apiConstants().bundle.base,
            {.infinitePaginationParams = InfinitePaginationParams{perPage, 1}}));

        QCOMPARE(response.code(), std::optional(200));
        const Json& kept = response.data().value()["data"];
        QVERIFY2(int(kept.size()) >= leastKept && int(kept.size()) <= mostKept, kept.dump().substr(0, 200).c_str());
        // Every item that was kept came whole and in the server's order.
        for (std::size_t i = 0; i < kept.size(); ++i)
            QVERIFY2(kept[i] == items[i], kept[i].dump().c_str());
    }

    void byteDownloadWithProgress() {
        start(server->address());
        QByteArray pdf = "%PDF-1.7\n" + QByteArray(200 * 1024, 'p');
        server->route("GET", "/v1/report/create/Hall%2F7", LoopbackResponse::bytes(pdf).trickled(4, 20));
        QList<qint64> received;

        const BytesResponse response = awaitTask(
            api(ApiServiceNames::downloading)
                .getApiResponse(ApiMethods::GET, apiConstants().bundle.downloadBundleEndpoint("Hall/7"),
                                [&](qint64 done, qint64 total) {
                                    received.append(done);
                                    QCOMPARE(total, qint64(pdf.size()));
                                }));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(response.data(), std::optional(pdf));
        QVERIFY2(received.size() > 1, "progress is reported while the body arrives");
        QCOMPARE(received.constLast(), qint64(pdf.size()));
        QVERIFY(std::is_sorted(received.begin(), received.end()));
    }

    void errorStatuses_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errors");
        QTest::newRow("401 json") << 401 << QByteArray(R"({"message":"User not found."})") << true << 404
                                  << R"({"message":"User not found."})";
        QTest::newRow("403 json") << 403 << QByteArray(R"({"details":{"error":"x","message":"m"}})") << true
                                  << 404 << R"({"details":{"error":"x","message":"m"}})";
        QTest::newRow("500 plain text")
            << 500 << QByteArray("Internal failure") << false << 500 << R"({"message":"Internal failure"})";
    }
    void errorStatuses() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, json);
        QFETCH(int, code);
        QFETCH(QString, errors);
        start(server->address());
        LoopbackResponse reply = LoopbackResponse::text(status, body);
        if (json)
            reply.headers = {{"Content-Type", "application/json"}};
        server->route("GET", "/v1/user/profile", reply);

        const JsonResponse response = awaitTask(api().getApiResponse(ApiMethods::GET, "/user/profile"));
        QCOMPARE(response.code(), std::optional(code));
        QCOMPARE(response.httpCode(), std::optional(code));
        QCOMPARE(jsonText(response.errors().value()), errors);
        QVERIFY(!response.data());
        QVERIFY(apiConstants().isLocalServer());
    }

    void serverThatNeverAnswers() {
        start(server->address());
        apiConstants().setLocalServer(false);
        server->route("GET", "/v1/user/profile",
                      LoopbackResponse::withMode(LoopbackResponse::Mode::neverAnswer));

        const JsonResponse response = awaitTask(
            bed->service(ApiServiceNames::main, HttpTimeouts{.connect = 2s, .receive = 300ms, .send = 2s})
                .getApiResponse(ApiMethods::GET, "/user/profile"));
        QVERIFY(!response.code());
        QVERIFY(!response.httpCode());
        QCOMPARE(jsonText(response.errors().value()), QStringLiteral("{}"));
        QCOMPARE(server->requests().size(), 1);
    }

    void unreachableLocalServerFallsBackToThePublicServer() {
        start(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort()));
        server->route("GET", "/v1/user/profile", LoopbackResponse::json(200, {{"id", "7"}}));

        const JsonResponse response = awaitTask(api().getApiResponse(ApiMethods::GET, "/user/profile"));
        QCOMPARE(response.code(), std::optional(200));
        QVERIFY(!apiConstants().isLocalServer());
        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest got = server->requests().constFirst();
        QCOMPARE(got.header("Authorization"), ("Bearer " + token).toUtf8());
        QCOMPARE(got.header("accept_language"), QByteArray("en"));

        // The run stays on the public server.
        awaitTask(api().getApiResponse(ApiMethods::GET, "/user/profile"));
        QCOMPARE(server->requests().size(), 2);
    }

    // A full address made while the company-network server was in use follows the fallback,
    // instead of asking the server that just failed once more.
    void absoluteEndpointOfTheLocalServerMovesWithTheFallback() {
        start(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort()));
        const QString trash = apiConstants().bundle.trashPicturesEndpoint("b");
        const QString path = QUrl(trash).path();
        server->route("POST", path, LoopbackResponse::json(200, {{"message", "ok"}}));

        const JsonResponse response = awaitTask(api().getApiResponse(
            ApiMethods::POST, trash, {.params = Json{{"file_name", Json::array({"p.jpg"})}}}));
        QCOMPARE(response.code(), std::optional(200));
        QVERIFY(!apiConstants().isLocalServer());
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().constFirst().url.path(), path);
    }
};

QTEST_GUILESS_MAIN(TestEngineLoopback)
#include "tst_engine_loopback.moc"
