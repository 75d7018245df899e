#include "core/service_registry.h"
#include "data/modules/user/local/user_local_data_source.h"
#include "di/modules/auth_injection_container.h"
#include "di/modules/user_injection_container.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "support/await_task.h"
#include "support/network_testbed.h"
#include "support/temp_record_store.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace {
Json userJson(const char* id, const char* name, const char* role) {
    return Json{{"id", id}, {"username", name}, {"role", role}};
}
const QString kToken = QStringLiteral("a.eyJzdWIiOiIxIn0.c"); // no "exp": never expires
} // namespace

// The controller over the real use cases, repositories and user box, with the server faked.
class TestAuthController : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test_support::TempRecordStore> store;
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<AuthController> auth;
    FakeNetworkAccessManager& network() { return *bed->fake(); }
    std::optional<UserHiveDto> storedUser() {
        return QCoro::waitFor(ServiceRegistry::instance().get<UserLocalDataSource>()->lastUser());
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        Localization::instance().init(nullptr);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
    void init() {
        store = std::make_unique<test_support::TempRecordStore>();
        bed = std::make_unique<NetworkTestbed>();
        authInjectionContainer(ServiceRegistry::instance());
        userInjectionContainer(ServiceRegistry::instance());
        auth = std::make_unique<AuthController>(ServiceRegistry::instance());
    }
    void cleanup() {
        auth.reset();
        bed.reset();
        store.reset();
    }

    void noSessionStartsSignedOutAndClearsTheStoredUser() {
        QCoro::waitFor(ServiceRegistry::instance().get<UserLocalDataSource>()->saveUser(
            UserHiveDto{"1", "old", std::nullopt, QStringLiteral("ADMIN"), std::nullopt}));
        QCoro::waitFor(auth->initUser());
        QVERIFY(!auth->currentUser.get());
        QVERIFY(!storedUser());
        QCOMPARE(network().requests().size(), 0); // rejected before the network
    }

    void storedSessionRestoresTheFreshProfile() {
        bed->sessions().setToken(kToken);
        QCoro::waitFor(ServiceRegistry::instance().get<UserLocalDataSource>()->saveUser(
            UserHiveDto{"1", "stale", std::nullopt, QStringLiteral("ADMIN"), std::nullopt}));
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, userJson("1", "fresh", "SUPER_ADMIN")));
        QCoro::waitFor(auth->initUser());
        QVERIFY(auth->currentUser.get());
        QCOMPARE(auth->currentUser.get()->username(), std::optional<QString>(QStringLiteral("fresh")));
        QVERIFY(auth->currentUser.get()->canEditRoles());
        QCOMPARE(storedUser()->username, QStringLiteral("fresh"));
    }

    void loginOfAPlainUserSetsCurrentUserAndFailuresReachOnError() {
        QStringList errors;
        const auto onError = [&errors](const QString& message) { errors << message; };
        network().addReply("POST", "/v1/auth/login",
                           CannedReply::json(401, {{"message", "Wrong"},
                                                   {"details", {{"error", "invalid_credentials"}, {"message", "Wrong"}}}}));
        QVERIFY(!QCoro::waitFor(auth->login(QStringLiteral("ivo"), QStringLiteral("bad"), onError)));
        QCOMPARE(errors, QStringList{QStringLiteral("apiError_invalid_credentials")}); // the screen translates
        // The stream restarts after a failure too; with no session nobody is signed in.
        QTRY_VERIFY_WITH_TIMEOUT(network().requests().size() == 1, 2000);
        QVERIFY(!auth->currentUser.get());

        network().clearReplies();
        network().addReply("POST", "/v1/auth/login", CannedReply::json(200, {{"access_token", kToken.toStdString()}}));
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, userJson("9", "ivo", "USER")));
        QVERIFY(QCoro::waitFor(auth->login(QStringLiteral("ivo"), QStringLiteral("good"), onError)));
        QCOMPARE(auth->session.get()->accessToken, kToken);
        QTRY_VERIFY_WITH_TIMEOUT(auth->currentUser.get().has_value(), 5000);
        QCOMPARE(auth->currentUser.get()->role(), std::optional<UserRole>(UserRole::USER));
        QVERIFY(!auth->currentUser.get()->isAdmitted());
        QCOMPARE(errors.size(), 1);
    }

    // The first sign-in's profile arrives after the second's: it belongs to a sign-in that is
    // over and must change neither the signed-in user nor the stored record.
    void aLateProfileOfAnEarlierSignInChangesNothing() {
        const auto noErrors = [](const QString&) {};
        network().addReply("POST", "/v1/auth/login", CannedReply::json(200, {{"access_token", kToken.toStdString()}}));
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, userJson("1", "first", "ADMIN")).delayed(400));
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, userJson("2", "second", "ADMIN")));
        QSignalSpy finished(&network(), &QNetworkAccessManager::finished);
        QVERIFY(QCoro::waitFor(auth->login(QStringLiteral("first"), QStringLiteral("pw"), noErrors)));
        QTRY_COMPARE_WITH_TIMEOUT(network().requestsTo(QStringLiteral("/v1/user/profile")).size(), 1, 2000);
        QVERIFY(QCoro::waitFor(auth->login(QStringLiteral("second"), QStringLiteral("pw"), noErrors)));
        QCOMPARE(QCoro::waitFor(auth->firstUserOfLatestStream())->username, std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(auth->currentUser.get()->username(), std::optional<QString>(QStringLiteral("second")));

        // The late reply arrives (two sign-ins, two profiles) and is dealt with.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 4, 5000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(network().requestsTo(QStringLiteral("/v1/user/profile")).size(), 2);
        QCOMPARE(auth->currentUser.get()->username(), std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(storedUser()->username, QStringLiteral("second"));

        // The newer stream still hears later changes of the record.
        QCoro::waitFor(ServiceRegistry::instance().get<UserLocalDataSource>()->saveUser(
            UserHiveDto{"2", "second renamed", std::nullopt, QStringLiteral("ADMIN"), std::nullopt}));
        QCOMPARE(auth->currentUser.get()->username(), std::optional<QString>(QStringLiteral("second renamed")));
    }

    void logoutClearsSessionAndUserButKeepsTheRecord() {
        bed->sessions().setToken(kToken);
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, userJson("1", "ana", "ADMIN")));
        network().addReply("GET", "/v1/user/logout", CannedReply::json(500, {{"message", "down"}}));
        QCoro::waitFor(auth->initUser());
        QVERIFY(auth->currentUser.get());
        QCoro::waitFor(auth->logoutUser());
        QVERIFY(!auth->currentUser.get());
        QVERIFY(!bed->sessions().session);
        QVERIFY(storedUser()); // the next sign-in replaces it
    }

    void getUserReturnsBeforeTheRefresh() {
        bed->sessions().setToken(kToken);
        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, userJson("1", "ana", "ADMIN")));
        QCoro::waitFor(auth->initUser());
        network().clearReplies();
        network().addReply("GET", "/v1/user/profile",
                           CannedReply::json(200, userJson("1", "ana maria", "ADMIN")).delayed(50));
        auth->getUser();
        QCOMPARE(auth->currentUser.get()->username(), std::optional<QString>(QStringLiteral("ana")));
        QTRY_COMPARE_WITH_TIMEOUT(auth->currentUser.get()->username(),
                                  std::optional<QString>(QStringLiteral("ana maria")), 5000);
    }

    void registrationKeepsTheNewUser() {
        network().addReply("POST", "/v1/auth/register",
                           CannedReply::json(409, {{"details", {{"error", "username_taken"}, {"message", "taken"}}}}));
        QString error;
        QVERIFY(!QCoro::waitFor(auth->registerUser([&](const QString& m) { error = m; }, QStringLiteral("ana"))));
        QCOMPARE(error, QStringLiteral("apiError_username_taken")); // translated where it is shown
        network().clearReplies();
        network().addReply("POST", "/v1/auth/register", CannedReply::json(201, {{"user", userJson("3", "ivo", "USER")}}));
        QVERIFY(QCoro::waitFor(auth->registerUser({}, QStringLiteral("ivo"), false, QStringLiteral("pw"))));
        QCOMPARE(auth->registeredUser.get()->username, std::optional<QString>(QStringLiteral("ivo")));
    }
};

QTEST_MAIN(TestAuthController)
#include "tst_auth_controller.moc"
