#include "data/constants/api_constants.h"
#include "data/core/network/api_service_names.h"
#include "support/await_task.h"
#include "support/multipart_body.h"
#include "support/network_testbed.h"

#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using test_support::awaitTask;

Q_DECLARE_METATYPE(CannedReply)
Q_DECLARE_METATYPE(ApiMethods)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
const HttpTimeouts quick{.connect = 300ms, .receive = 300ms, .send = 300ms};
} // namespace

// The request engine over the fake network, on the client without the auth interceptor.
// The run is put on the public server first, so no fallback repeats a failed request.
class TestApiService : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;

    ApiService& engine() { return bed->service(ApiServiceNames::noAuth, quick); }
    FakeNetworkAccessManager& network() { return *bed->fake(); }

private Q_SLOTS:
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        apiConstants().setLocalServer(false);
    }
    void cleanup() {
        QCOMPARE(network().unmatched(), 0);
        bed.reset();
    }

    void replyBecomesEnvelope_data() {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<std::optional<int>>("code");
        QTest::addColumn<std::optional<int>>("httpCode");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QByteArray>("data"); // "" = absent

        const Json object{{"id", 7}, {"name", "a"}};
        QTest::newRow("200 object") << CannedReply::json(200, object) << std::optional(200)
                                    << std::optional(200) << QByteArray("{}")
                                    << QByteArray(R"({"id":7,"name":"a"})");
        QTest::newRow("200 list") << CannedReply::json(200, Json::array({1, 2})) << std::optional(200)
                                  << std::optional(200) << QByteArray("{}") << QByteArray("[1,2]");
        QTest::newRow("201") << CannedReply::json(201, object) << std::optional(200) << std::optional(201)
                             << QByteArray("{}") << QByteArray(R"({"id":7,"name":"a"})");
        QTest::newRow("204 no body") << CannedReply::text(204, {}) << std::optional(200) << std::optional(204)
                                     << QByteArray("{}") << QByteArray();
        QTest::newRow("208") << CannedReply::json(208, object) << std::optional(200) << std::optional(208)
                             << QByteArray("{}") << QByteArray(R"({"id":7,"name":"a"})");
        QTest::newRow("209 drops data") << CannedReply::json(209, object) << std::optional(209)
                                        << std::optional(209) << QByteArray("{}") << QByteArray();
        QTest::newRow("299 drops data") << CannedReply::json(299, object) << std::optional(299)
                                        << std::optional(299) << QByteArray("{}") << QByteArray();
        QTest::newRow("500 map") << CannedReply::json(500, {{"message", "M"}, {"details", {{"error", "X"}}}})
                                 << std::optional(500) << std::optional(500)
                                 << QByteArray(R"({"message":"M","details":{"error":"X"}})") << QByteArray();
        QTest::newRow("500 plain text")
            << CannedReply::text(500, "Internal failure") << std::optional(500) << std::optional(500)
            << QByteArray(R"({"message":"Internal failure"})") << QByteArray();
        QTest::newRow("400 list body")
            << CannedReply::json(400, Json::array({"a"})) << std::optional(400) << std::optional(400)
            << QByteArray("{\"message\":\"[\\\"a\\\"]\"}") << QByteArray();
        QTest::newRow("404 empty body") << CannedReply::text(404, {}) << std::optional(404)
                                        << std::optional(404) << QByteArray("{}") << QByteArray();
        QTest::newRow("401 becomes 404")
            << CannedReply::json(401, {{"message", "User not found."}}) << std::optional(404)
            << std::optional(404) << QByteArray(R"({"message":"User not found."})") << QByteArray();
        QTest::newRow("403 becomes 404")
            << CannedReply::json(403, {{"message", "no"}}) << std::optional(404) << std::optional(404)
            << QByteArray(R"({"message":"no"})") << QByteArray();
        CannedReply brokenJson = CannedReply::text(502, "{not json");
        brokenJson.headers = {{"Content-Type", "application/json"}};
        QTest::newRow("502 unparsable json") << brokenJson << std::optional(502) << std::optional(502)
                                             << QByteArray("{\"message\":\"{not json\"}") << QByteArray();
    }
    void replyBecomesEnvelope() {
        QFETCH(CannedReply, reply);
        QFETCH(std::optional<int>, code);
        QFETCH(std::optional<int>, httpCode);
        QFETCH(QByteArray, errors);
        QFETCH(QByteArray, data);
        network().addReply("GET", "/v1/probe", reply);

        const JsonResponse response = awaitTask(engine().getApiResponse(ApiMethods::GET, "/probe"));
        QCOMPARE(response.code(), code);
        QCOMPARE(response.httpCode(), httpCode);
        QVERIFY(response.errors().has_value());
        QCOMPARE(jsonText(*response.errors()), jsonText(Json::parse(errors.toStdString())));
        QCOMPARE(response.data().has_value(), !data.isEmpty());
        if (response.data())
            QCOMPARE(jsonText(*response.data()), QString::fromUtf8(data));
        QVERIFY(!response.count().has_value());
    }

    void failureWithoutReply_data() {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<ApiMethods>("method");
        QTest::addColumn<std::optional<int>>("code");
        QTest::addColumn<QByteArray>("errors");
        using Stage = CannedReply::Stage;
        QTest::newRow("connect time-out")
            << CannedReply::hanging(Stage::hangBeforeConnecting) << ApiMethods::GET << std::optional(408)
            << QByteArray(R"({"message":"cant_establish_connection"})");
        QTest::newRow("receive time-out, no reply")
            << CannedReply::hanging(Stage::hangAfterSending) << ApiMethods::GET << std::optional<int>()
            << QByteArray("{}");
        QTest::newRow("receive time-out, half a body")
            << CannedReply::hanging(Stage::stallBody) << ApiMethods::GET << std::optional<int>()
            << QByteArray("{}");
        QTest::newRow("send time-out") << CannedReply::hanging(Stage::stallUpload) << ApiMethods::POST
                                       << std::optional<int>() << QByteArray("{}");
        QTest::newRow("refused") << CannedReply::unreachable() << ApiMethods::GET << std::optional<int>()
                                 << QByteArray("{}");
        QTest::newRow("host not found") << CannedReply::unreachable(QNetworkReply::HostNotFoundError)
                                        << ApiMethods::GET << std::optional<int>() << QByteArray("{}");
        QTest::newRow("connection dropped")
            << CannedReply::dropped() << ApiMethods::GET << std::optional<int>()
            << QByteArray(R"({"message":"Connection is unstable"})");
        QTest::newRow("late but in time") << CannedReply::json(200, {{"ok", true}}).delayed(100)
                                          << ApiMethods::GET << std::optional(200) << QByteArray("{}");
    }
    void failureWithoutReply() {
        QFETCH(CannedReply, reply);
        QFETCH(ApiMethods, method);
        QFETCH(std::optional<int>, code);
        QFETCH(QByteArray, errors);
        network().addReply(httpVerb(method), "/v1/probe", reply);

        const JsonResponse response =
            awaitTask(engine().getApiResponse(method, "/probe", {.params = Json{{"payload", "x"}}}));
        QCOMPARE(response.code(), code);
        QCOMPARE(response.httpCode(), code);
        QCOMPARE(jsonText(response.errors().value()), jsonText(Json::parse(errors.toStdString())));
        QCOMPARE(network().requests().size(), 1); // no repeat: the run is already on the public server
    }

    void paramsArePlacedByMethod_data() {
        QTest::addColumn<ApiMethods>("method");
        QTest::addColumn<bool>("inQuery");
        QTest::newRow("GET") << ApiMethods::GET << true;
        QTest::newRow("POST") << ApiMethods::POST << false;
        QTest::newRow("PUT") << ApiMethods::PUT << false;
        QTest::newRow("DELETE") << ApiMethods::DELETE << false;
        QTest::newRow("PATCH") << ApiMethods::PATCH << false;
    }
    void paramsArePlacedByMethod() {
        QFETCH(ApiMethods, method);
        QFETCH(bool, inQuery);
        network().addReply(httpVerb(method), "/v1/user/9", CannedReply::json(200, Json::object()));
        const Json params{{"username", "ana"}, {"active", true}, {"age", 30}};

        const JsonResponse response = awaitTask(engine().getApiResponse(
            method, apiConstants().user.userProfileEndpoint("9"), {.params = params}));
        QCOMPARE(response.code(), std::optional(200));
        const RecordedRequest sent = network().requests().constLast();
        QCOMPARE(sent.method, httpVerb(method));
        QCOMPARE(sent.url.host(), QStringLiteral("10.0.0.2"));
        if (inQuery) {
            QCOMPARE(sent.queryKeys(), QStringList({"username", "active", "age"}));
            QCOMPARE(sent.queryValue("active"), QStringLiteral("true"));
            QCOMPARE(sent.queryValue("age"), QStringLiteral("30"));
            QVERIFY(sent.body.isEmpty());
        } else {
            QVERIFY(!sent.url.hasQuery());
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(jsonText(sent.jsonBody()), jsonText(params));
        }
    }

    void pagingKeysJoinTheCallersQuery() {
        network().addReply("GET", "/v1/bundle", CannedReply::json(200, {{"data", Json::array()}}));
        const Json filter{{"type", "reports"}};
        const Json params{{"search", "a&b=c+d"}, {"filter", filter.dump()}, {"sortBy", "updated_at"}};

        awaitTask(engine().getApiResponse(ApiMethods::GET, apiConstants().bundle.base,
                                          {.params = params, .infinitePaginationParams = {{20, 3}}}));
        const RecordedRequest sent = network().requests().constLast();
        QCOMPARE(sent.queryKeys(), QStringList({"search", "filter", "sortBy", "limit", "page"}));
        QCOMPARE(sent.queryValue("search"), QStringLiteral("a&b=c+d"));
        QCOMPARE(sent.queryValue("filter"), QStringLiteral(R"({"type":"reports"})"));
        QCOMPARE(sent.queryValue("limit"), QStringLiteral("20"));
        QCOMPARE(sent.queryValue("page"), QStringLiteral("3"));
    }

    void formDataBeatsParams() {
        QTemporaryDir dir;
        QFile file(dir.filePath("p1.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPEGDATA");
        file.close();
        auto form = std::make_shared<FormData>();
        form->addField("id", "Hall \"3\"");
        form->addFile("file", file.fileName(), "image/jpeg");
        network().addReply("POST", "/v1/bundle", CannedReply::json(201, Json::object()));

        const JsonResponse response = awaitTask(engine().getApiResponse(
            ApiMethods::POST, "/bundle", {.params = Json{{"ignored", true}}, .formData = form}));
        QCOMPARE(response.code(), std::optional(200));
        const RecordedRequest sent = network().requests().constLast();
        QVERIFY(!sent.url.hasQuery());
        QVERIFY(!sent.body.contains("ignored"));
        const auto parts = MultipartBody::parse(sent.body, sent.header("Content-Type").value_or(""));
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QStringLiteral("id"));
        QCOMPARE(parts[0].content, QByteArray("Hall \"3\""));
        QCOMPARE(parts[1].name, QStringLiteral("file"));
        QCOMPARE(parts[1].fileName, QStringLiteral("p1.jpg"));
        QCOMPARE(parts[1].contentType, QByteArray("image/jpeg"));
        QCOMPARE(parts[1].content, QByteArray("JPEGDATA"));
    }

    void progressSwitchesToBytes() {
        const QByteArray pdf("%PDF-1.7 {\"not\":\"json\"}");
        network().addReply("GET", "/v1/report/create/b", CannedReply::bytes(200, pdf));
        QList<QPair<qint64, qint64>> progress;
        const QString url = apiConstants().bundle.downloadBundleEndpoint("b");

        const BytesResponse bytes =
            awaitTask(engine().getApiResponse(ApiMethods::GET, url, [&](qint64 received, qint64 total) {
                progress.append({received, total});
            }));
        QCOMPARE(bytes.code(), std::optional(200));
        QCOMPARE(bytes.data(), std::optional(pdf));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.constLast(), qMakePair(qint64(pdf.size()), qint64(pdf.size())));

        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, {{"id", "1"}}));
        const JsonResponse json = awaitTask(engine().getApiResponse(ApiMethods::GET, "/user/profile"));
        QCOMPARE(jsonText(json.data().value()), QStringLiteral(R"({"id":"1"})"));
    }

    void progressOnlySelectsBytesForOtherMethods() {
        network().addReply("POST", "/v1/report/checklist", CannedReply::bytes(200, "PDF"));
        int calls = 0;
        const BytesResponse response = awaitTask(
            engine().getApiResponse(ApiMethods::POST, apiConstants().checklist.downloadChecklistEndpoint(),
                                    [&](qint64, qint64) { ++calls; }, {.params = Json{{"serial", "S1"}}}));
        QCOMPARE(response.data(), std::optional(QByteArray("PDF")));
        QCOMPARE(calls, 0);
        QCOMPARE(jsonText(network().requests().constLast().jsonBody()), QStringLiteral(R"({"serial":"S1"})"));
    }

    void downloadErrorsAreReadAsText() {
        network().addReply("GET", "/v1/report/create/b", CannedReply::json(500, {{"message", "no report"}}));
        const BytesResponse response = awaitTask(engine().getApiResponse(
            ApiMethods::GET, apiConstants().bundle.downloadBundleEndpoint("b"), [](qint64, qint64) {}));
        QCOMPARE(response.httpCode(), std::optional(500));
        QCOMPARE(jsonText(response.errors().value()), QStringLiteral(R"({"message":"no report"})"));
        QVERIFY(!response.data());
    }

    void slashInANameStaysOneSegmentOnTheWire() {
        network().addReply("DELETE", "/v1/bundle/2024%2F03%20hall", CannedReply::json(200, Json::object()));
        const JsonResponse response = awaitTask(engine().getApiResponse(
            ApiMethods::DELETE, apiConstants().bundle.deleteBundleEndpoint("2024/03 hall")));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(network().requests().constLast().encodedPath(),
                 QStringLiteral("/v1/bundle/2024%2F03%20hall"));
    }

    void baseAddressIsReadForEveryRequest() {
        apiConstants().setLocalServer(true);
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, Json::object()).delayed(50));
        // The first request copies its options before it waits; the flag change after it
        // reaches only the second.
        auto first = engine().getApiResponse(ApiMethods::GET, "/user/profile");
        apiConstants().setLocalServer(false);
        auto second = engine().getApiResponse(ApiMethods::GET, "/user/profile");
        QCOMPARE(awaitTask(std::move(first)).code(), std::optional(200));
        QCOMPARE(awaitTask(std::move(second)).code(), std::optional(200));
        QCOMPARE(network().requests().at(0).url.toString(),
                 QStringLiteral("http://10.0.0.1:7799/v1/user/profile"));
        QCOMPARE(network().requests().at(1).url.toString(),
                 QStringLiteral("http://10.0.0.2:7799/v1/user/profile"));
    }

    void localExceptionsBecomeMessage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("gone.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto form = std::make_shared<FormData>();
        form->addFile("file", path);
        QVERIFY(QFile::remove(path));

        const JsonResponse upload =
            awaitTask(engine().getApiResponse(ApiMethods::POST, "/bundle", {.formData = form}));
        QVERIFY(!upload.code() && !upload.httpCode());
        QVERIFY(jsonString(*upload.errors(), "message").value_or("").contains("gone.jpg"));

        const JsonResponse badQuery =
            awaitTask(engine().getApiResponse(ApiMethods::GET, "/bundle", {.params = Json::array({1})}));
        QVERIFY(!badQuery.code());
        QVERIFY(jsonString(*badQuery.errors(), "message").has_value());
        QCOMPARE(network().requests().size(), 0);
    }

    void unreadableFileFailsBeforeAnythingIsSent() {
        FormData form;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.addFile("file", "/nonexistent/p.jpg"));
        QVERIFY(form.parts().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestApiService)
#include "tst_api_service.moc"
