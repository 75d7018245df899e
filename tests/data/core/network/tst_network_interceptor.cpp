#include "core/app_identity.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service_names.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/network_testbed.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using test_support::awaitTask;

Q_DECLARE_METATYPE(CannedReply)

namespace {
const QString local = NetworkTestbed::localServer + "/v1";
const QString publicBase = NetworkTestbed::publicServer + "/v1";
const HttpTimeouts quick{.connect = 300ms, .receive = 300ms, .send = 300ms};
} // namespace

// The once-per-run fallback from the company-network server to the public server.
class TestNetworkInterceptor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;

    ApiService& mainClient() { return bed->service(ApiServiceNames::main, quick); }
    FakeNetworkAccessManager& network() { return *bed->fake(); }

private Q_SLOTS:
    void init() {
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("2.0.0"), AppIdentity::Channel::test));
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(jwtToken({{"sub", "7"}}));
        bed->settings().setString("locale", "hr");
    }
    void cleanup() { bed.reset(); }

    void firstRequestWithoutReplyIsRepeatedOnThePublicServer_data() {
        QTest::addColumn<CannedReply>("failure");
        QTest::newRow("refused") << CannedReply::unreachable();
        QTest::newRow("dropped") << CannedReply::dropped();
        QTest::newRow("connect time-out") << CannedReply::hanging(CannedReply::Stage::hangBeforeConnecting);
        QTest::newRow("receive time-out") << CannedReply::hanging(CannedReply::Stage::hangAfterSending);
    }
    void firstRequestWithoutReplyIsRepeatedOnThePublicServer() {
        QFETCH(CannedReply, failure);
        network().addReply("PATCH", local + "/user/update/9", failure);
        network().addReply("PATCH", publicBase + "/user/update/9",
                           CannedReply::json(200, {{"secret_phrase", "s"}}));

        const JsonResponse response = awaitTask(
            mainClient().getApiResponse(ApiMethods::PATCH, apiConstants().user.updatePasswordEndpoint("9"),
                                        {.params = Json{{"reason", "lost"}}}));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(jsonText(response.data().value()), QStringLiteral(R"({"secret_phrase":"s"})"));
        QVERIFY(!apiConstants().isLocalServer());

        const auto& sent = network().requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].url.toString(), local + "/user/update/9");
        QCOMPARE(sent[1].url.toString(), publicBase + "/user/update/9");
        QCOMPARE(sent[1].method, sent[0].method);
        QCOMPARE(sent[1].body, sent[0].body);
        for (const QByteArray name :
             {"Authorization", "platform", "app_version", "accept_language", "Content-Type"}) {
            QVERIFY2(sent[0].header(name), name.constData());
            QCOMPARE(sent[1].header(name), sent[0].header(name));
        }
    }

    void repeatKeepsQueryAndReplyType() {
        const QByteArray pdf("%PDF-report");
        network().addReply("GET", local + "/bundle/b", CannedReply::unreachable());
        network().addReply("GET", publicBase + "/bundle/b", CannedReply::bytes(200, pdf));
        int progressCalls = 0;

        const BytesResponse response = awaitTask(mainClient().getApiResponse(
            ApiMethods::GET, apiConstants().bundle.getBundleEndpoint("b"),
            [&](qint64, qint64) { ++progressCalls; }, {.params = Json{{"all", true}, {"filter", "{}"}}}));
        QCOMPARE(response.data(), std::optional(pdf));
        QVERIFY(progressCalls > 0);
        const auto& sent = network().requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].url.query(), sent[0].url.query());
        QCOMPARE(sent[1].queryValue("all"), QStringLiteral("true"));
    }

    void theRepeatKeepsTheTransfer() {
        const QByteArray pdf("%PDF-report");
        network().addReply("GET", local + "/bundle/b", CannedReply::unreachable());
        network().addReply("GET", publicBase + "/bundle/b", CannedReply::bytes(200, pdf));
        auto transfer = std::make_shared<TransferControl>();
        const ApiService::Args args{.transfer = transfer};

        const BytesResponse response = awaitTask(mainClient().getApiResponse(
            ApiMethods::GET, apiConstants().bundle.getBundleEndpoint("b"), ProgressCallback(), args));
        QCOMPARE(response.data(), std::optional(pdf));
        QCOMPARE(network().requests().size(), 2);
        QCOMPARE(transfer->done(), qint64(pdf.size()));
    }

    // A request the user stopped got no reply either, but that says nothing about the server.
    void aStoppedRequestIsNotRepeated() {
        network().addReply("GET", local + "/bundle/b", CannedReply::hanging(CannedReply::Stage::hangAfterSending));
        network().addReply("GET", publicBase + "/bundle/b", CannedReply::bytes(200, "x"));
        auto transfer = std::make_shared<TransferControl>();
        QTimer::singleShot(50, transfer.get(), &TransferControl::cancel);
        const ApiService::Args args{.transfer = transfer};

        const BytesResponse response = awaitTask(mainClient().getApiResponse(
            ApiMethods::GET, apiConstants().bundle.getBundleEndpoint("b"), ProgressCallback(), args));
        QVERIFY(!response.code());
        QCOMPARE(network().requests().size(), 1);
        QVERIFY(apiConstants().isLocalServer());
    }

    void onlyTheFirstUnreachableRequestIsRepeated() {
        network().addReply("GET", local + "/user/profile", CannedReply::unreachable());
        network().addReply("GET", publicBase + "/user/profile", CannedReply::unreachable());

        const JsonResponse first = awaitTask(mainClient().getApiResponse(ApiMethods::GET, "/user/profile"));
        QVERIFY(!first.code());
        QCOMPARE(network().requests().size(), 2); // local, then the repeat on the public server
        const JsonResponse second = awaitTask(mainClient().getApiResponse(ApiMethods::GET, "/user/profile"));
        QVERIFY(!second.code());
        QCOMPARE(jsonText(second.errors().value()), QStringLiteral("{}"));
        QCOMPARE(network().requests().size(), 3);
        QCOMPARE(network().requests().constLast().url.host(), QStringLiteral("10.0.0.2"));
    }

    void absoluteEndpointMovesToThePublicServerInTheRepeat() {
        const QString trash = apiConstants().bundle.trashPicturesEndpoint("b");
        QVERIFY(trash.startsWith(local));
        const QString movedTrash = publicBase + trash.mid(local.size());
        network().addReply("POST", trash, CannedReply::unreachable());
        network().addReply("POST", movedTrash, CannedReply::json(200, Json{{"message", "ok"}}));

        const JsonResponse response = awaitTask(mainClient().getApiResponse(
            ApiMethods::POST, trash, {.params = Json{{"file_name", {"p1.jpg"}}}}));
        QCOMPARE(response.code(), std::optional(200));
        QVERIFY(!apiConstants().isLocalServer());
        const auto& sent = network().requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].url.toString(), trash);
        QCOMPARE(sent[1].url.toString(), movedTrash);
        QCOMPARE(sent[1].body, sent[0].body);
        QVERIFY(apiConstants().bundle.trashPicturesEndpoint("b").startsWith(publicBase));
    }

    // Only the company-network server's own addresses move; any other host is asked again
    // where it was.
    void foreignAbsoluteAddressKeepsItsHostInTheRepeat() {
        const QString lookalike = QStringLiteral("http://10.0.0.9:7799/v1/bundle/b");
        network().addReply("GET", lookalike, CannedReply::unreachable());
        const JsonResponse response = awaitTask(mainClient().getApiResponse(ApiMethods::GET, lookalike));
        QVERIFY(!response.code());
        const auto& sent = network().requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].url.toString(), lookalike);
    }

    void aReplyWithAStatusIsNotRepeated() {
        network().addReply("GET", local + "/user/profile", CannedReply::text(502, "Bad gateway"));
        const JsonResponse response =
            awaitTask(mainClient().getApiResponse(ApiMethods::GET, "/user/profile"));
        QCOMPARE(response.code(), std::optional(502));
        QCOMPARE(network().requests().size(), 1);
        QVERIFY(apiConstants().isLocalServer());
    }

    void repeatFailingWithAStatusPassesThatFailureOn() {
        network().addReply("GET", local + "/user/profile", CannedReply::unreachable());
        network().addReply("GET", publicBase + "/user/profile",
                           CannedReply::json(401, {{"message", "Expired"}}));
        const JsonResponse response =
            awaitTask(mainClient().getApiResponse(ApiMethods::GET, "/user/profile"));
        QCOMPARE(response.code(), std::optional(404));
        QCOMPARE(jsonText(response.errors().value()), QStringLiteral(R"({"message":"Expired"})"));
    }

    void unauthorisedClientFallsBackToo() {
        network().addReply("POST", local + "/auth/login", CannedReply::unreachable());
        network().addReply("POST", publicBase + "/auth/login",
                           CannedReply::json(200, {{"access_token", "t"}}));
        const JsonResponse response =
            awaitTask(bed->service(ApiServiceNames::noAuth, quick)
                          .getApiResponse(ApiMethods::POST, apiConstants().auth.loginEndpoint,
                                          {.params = Json{{"username", "ana"}, {"password", "pw"}}}));
        QCOMPARE(response.code(), std::optional(200));
        QCOMPARE(network().requests().size(), 2);
        QCOMPARE(jsonText(network().requests().at(1).jsonBody()),
                 QStringLiteral(R"({"username":"ana","password":"pw"})"));
    }
};

QTEST_GUILESS_MAIN(TestNetworkInterceptor)
#include "tst_network_interceptor.moc"
