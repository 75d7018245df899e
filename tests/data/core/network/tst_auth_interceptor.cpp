#include "core/clock.h"
#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service_names.h"
#include "data/core/network/auth_interceptor.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/network_testbed.h"

#include <QTest>

using test_support::awaitTask;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {
const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
const QString freshToken = jwtToken({{"sub", "7"}, {"exp", 1700003600}});
const QString expiredToken = jwtToken({{"sub", "7"}, {"exp", 1699996400}});
const QString userNotFound = QStringLiteral("/v1/user/profile");
} // namespace

// The authorised client: AuthInterceptor, NetworkInterceptor, AppInfoInterceptor, logger.
class TestAuthInterceptor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;

    ApiService& mainClient() { return bed->service(ApiServiceNames::main); }
    FakeNetworkAccessManager& network() { return *bed->fake(); }
    JsonResponse getProfile() {
        return awaitTask(mainClient().getApiResponse(ApiMethods::GET, "/user/profile"));
    }

private Q_SLOTS:
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        Clock::setSource([] { return now; });
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, {{"id", "7"}}));
    }
    void cleanup() { bed.reset(); }

    void sessionlessRequestNeverReachesTheServer_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty session box") << false;
        QTest::newRow("session without token") << true;
    }
    void sessionlessRequestNeverReachesTheServer() {
        QFETCH(bool, stored);
        if (stored)
            bed->sessions().setToken(QString());

        const JsonResponse response = getProfile();
        QCOMPARE(response.code(), std::optional(404));
        QCOMPARE(response.httpCode(), std::optional(404));
        QCOMPARE(jsonText(response.errors().value()), QStringLiteral("{}"));
        QVERIFY(network().requests().isEmpty());
        QCOMPARE(bed->sessions().deletes, 0);
        // A rejection is not a missing reply: the run stays on the local server.
        QVERIFY(apiConstants().isLocalServer());
    }

    void storedTokenIsSentAsBearer() {
        bed->sessions().setToken(freshToken);
        QCOMPARE(getProfile().code(), std::optional(200));
        QCOMPARE(network().requests().constLast().header("Authorization"), ("Bearer " + freshToken).toUtf8());
    }

    void unusableTokensStopTheRequest_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("renewalCalls");
        QTest::addColumn<int>("deletes");
        QTest::newRow("expired") << expiredToken << 1 << 1;
        QTest::newRow("malformed") << QStringLiteral("not-a-jwt") << 0 << 0;
        QTest::newRow("payload not an object") << jwtToken(Json::array()) << 0 << 0;
    }
    void unusableTokensStopTheRequest() {
        QFETCH(QString, token);
        QFETCH(int, renewalCalls);
        QFETCH(int, deletes);
        bed->sessions().setToken(token);

        const JsonResponse response = getProfile();
        QVERIFY(!response.code().has_value());
        QVERIFY(!response.httpCode().has_value());
        QCOMPARE(jsonText(response.errors().value()), QStringLiteral("{}"));
        QVERIFY(network().requests().isEmpty());
        QCOMPARE(bed->renewalCalls(), renewalCalls);
        QTRY_COMPARE_WITH_TIMEOUT(bed->sessions().deletes, deletes, 2000);
        QVERIFY(apiConstants().isLocalServer());
    }

    void tokenWithoutExpiryIsNeverExpired() {
        Clock::setSource([] { return QDateTime::fromSecsSinceEpoch(4102444800, Qt::UTC); }); // 2100
        bed->sessions().setToken(jwtToken({{"sub", "7"}}));
        QCOMPARE(getProfile().code(), std::optional(200));
        QCOMPARE(bed->renewalCalls(), 0);
    }

    // The token is read once and kept: its expiry still counts against the clock of every later
    // request, and a different token stored in between is read anew.
    void aTokenInUseIsJudgedAgainByEveryRequest() {
        bed->sessions().setToken(freshToken);
        QCOMPARE(getProfile().code(), std::optional(200));

        Clock::setSource([] { return now.addSecs(7200); }); // past the fresh token's expiry
        QVERIFY(!getProfile().code().has_value());
        QCOMPARE(bed->renewalCalls(), 1);

        Clock::setSource([] { return now; });
        bed->sessions().setToken(QStringLiteral("not-a-jwt"));
        QVERIFY(!getProfile().code().has_value());
        QCOMPARE(bed->renewalCalls(), 1); // malformed: stopped without asking for a renewal
        bed->sessions().setToken(freshToken);
        QCOMPARE(getProfile().code(), std::optional(200));
        QCOMPARE(network().requests().size(), 2);
    }

    void renewedSessionReplacesTheExpiredToken() {
        bed->sessions().setToken(expiredToken);
        bed->setRenewal([this] {
            bed->sessions().setToken(freshToken);
            return true;
        });
        QCOMPARE(getProfile().code(), std::optional(200));
        QCOMPARE(network().requests().constLast().header("Authorization"), ("Bearer " + freshToken).toUtf8());
        QCOMPARE(bed->sessions().deletes, 0);
    }

    void userNotFoundIsRepeatedOnlyAfterARenewal_data() {
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<std::optional<int>>("code");
        QTest::addColumn<int>("sent");
        QTest::newRow("hook answers no") << false << std::optional(404) << 1;
        QTest::newRow("hook renews") << true << std::optional(200) << 2;
    }
    void userNotFoundIsRepeatedOnlyAfterARenewal() {
        QFETCH(bool, renewed);
        QFETCH(std::optional<int>, code);
        QFETCH(int, sent);
        network().clearReplies();
        network().addReply("GET", userNotFound, CannedReply::json(401, {{"message", "User not found."}}));
        network().addReply("GET", userNotFound, CannedReply::json(200, {{"id", "7"}}));
        bed->sessions().setToken(freshToken);
        const QString renewedToken = jwtToken({{"sub", "8"}});
        bed->setRenewal([&] {
            bed->sessions().setToken(renewedToken);
            return renewed;
        });

        const JsonResponse response = getProfile();
        QCOMPARE(response.code(), code);
        QCOMPARE(bed->renewalCalls(), 1);
        QCOMPARE(network().requests().size(), sent);
        if (renewed)
            QCOMPARE(network().requests().constLast().header("Authorization"),
                     ("Bearer " + renewedToken).toUtf8());
    }

    void otherUnauthorisedRepliesAskNoRenewal() {
        network().clearReplies();
        network().addReply("GET", userNotFound, CannedReply::json(401, {{"message", "Token invalid."}}));
        bed->sessions().setToken(freshToken);
        QCOMPARE(getProfile().code(), std::optional(404));
        QCOMPARE(bed->renewalCalls(), 0);
    }

    // A request waits until the one before it has finished its token handling.
    void requestPhaseTakesOneRequestAtATime() {
        bed->sessions().setToken(freshToken);
        bed->sessions().readGate.shut();
        auto first = mainClient().getApiResponse(ApiMethods::GET, "/user/profile");
        auto second = mainClient().getApiResponse(ApiMethods::GET, "/user/profile");
        auto interceptor = ServiceRegistry::instance().get<AuthInterceptor>();
        QCOMPARE(bed->sessions().reads, 1);
        QCOMPARE(interceptor->waitingRequests(), 1u);

        bed->sessions().readGate.open();
        QCOMPARE(awaitTask(std::move(first)).code(), std::optional(200));
        QCOMPARE(awaitTask(std::move(second)).code(), std::optional(200));
        QCOMPARE(bed->sessions().reads, 2);
        QCOMPARE(interceptor->waitingRequests(), 0u);
    }

    void errorPhaseTakesOneErrorAtATime() {
        network().clearReplies();
        network().addReply("GET", userNotFound, CannedReply::json(401, {{"message", "User not found."}}));
        bed->sessions().setToken(freshToken);
        bed->renewalGate.shut();
        auto first = mainClient().getApiResponse(ApiMethods::GET, "/user/profile");
        auto second = mainClient().getApiResponse(ApiMethods::GET, "/user/profile");
        auto interceptor = ServiceRegistry::instance().get<AuthInterceptor>();
        // The first error waits in the renewal hook, the second for its turn.
        QTRY_COMPARE_WITH_TIMEOUT(interceptor->waitingErrors(), 1u, 2000);
        QCOMPARE(bed->renewalCalls(), 1);

        bed->renewalGate.open();
        QCOMPARE(awaitTask(std::move(first)).code(), std::optional(404));
        QCOMPARE(awaitTask(std::move(second)).code(), std::optional(404));
        QCOMPARE(bed->renewalCalls(), 2);
    }

    void unauthorisedClientSendsNoToken() {
        bed->sessions().setToken(freshToken);
        network().addReply("POST", "/v1/auth/login", CannedReply::json(200, {{"access_token", "t"}}));
        const JsonResponse response =
            awaitTask(bed->service(ApiServiceNames::noAuth)
                          .getApiResponse(ApiMethods::POST, apiConstants().auth.loginEndpoint,
                                          {.params = Json{{"username", "ana"}}}));
        QCOMPARE(response.code(), std::optional(200));
        QVERIFY(!network().requests().constLast().header("Authorization"));
        QCOMPARE(bed->sessions().reads, 0);
    }
};

QTEST_GUILESS_MAIN(TestAuthInterceptor)
#include "tst_auth_interceptor.moc"
