#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "data/core/network/api_service_names.h"
#include "data/modules/auth/remote/auth_api_data_source.h"
#include "data/modules/auth/repositories/auth_repository_impl.h"
#include "domain/modules/auth/usecases/login_use_case.h"
#include "support/json_compare.h"
#include "support/network_testbed.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QTest>

class TestAuthRemote : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    std::shared_ptr<AuthRepositoryImpl> repository;
    FakeNetworkAccessManager& network() { return *bed->fake(); }

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        auto& services = ServiceRegistry::instance();
        repository = std::make_shared<AuthRepositoryImpl>(
            std::make_shared<AuthApiDataSource>(
                std::make_shared<AuthApiService>(services.get<ApiService>(ApiServiceNames::noAuth))),
            services.get<AuthLocalDataSource>());
    }
    void cleanup() {
        repository.reset();
        bed.reset();
    }

    void loginStoresTheSessionOnlyOnSuccess() {
        LoginUseCase login(repository);
        bed->sessions().setToken(QStringLiteral("old"));
        network().addReply("POST", "/v1/auth/login", CannedReply::json(401, {{"message", "Wrong password"}}));
        const auto failed = QCoro::waitFor(login.call({QStringLiteral("ana"), QStringLiteral("pw")}));
        QCOMPARE(dynamic_cast<const ApiFailure*>(failed.failure().get())->messageKey(), QStringLiteral("Wrong password"));
        QCOMPARE(bed->sessions().session->accessToken, QStringLiteral("old"));
        QVERIFY(!network().requests().last().header("Authorization"));

        network().clearReplies();
        network().addReply("POST", "/v1/auth/login", CannedReply::json(200, {{"access_token", "new.token.x"}}));
        const auto ok = QCoro::waitFor(login.call({QStringLiteral("ana"), QStringLiteral("pw")}));
        QCOMPARE(ok.value().accessToken, QStringLiteral("new.token.x"));
        QCOMPARE(bed->sessions().session->accessToken, QStringLiteral("new.token.x"));
        QCOMPARE_JSON(network().requests().last().jsonBody(), (Json{{"username", "ana"}, {"password", "pw"}}));

        network().clearReplies();
        network().addReply("POST", "/v1/auth/login", CannedReply::json(200, {{"token", "x"}}));
        const auto malformed = QCoro::waitFor(login.call({QStringLiteral("ana"), QStringLiteral("pw")}));
        QVERIFY(dynamic_cast<const LocalFailure*>(malformed.failure().get()));
        QCOMPARE(bed->sessions().session->accessToken, QStringLiteral("new.token.x"));
    }

    void registrationBodyAndReply() {
        network().addReply("POST", "/v1/auth/register",
                           CannedReply::json(201, {{"user", {{"id", "9"}, {"username", "ivo"}, {"role", "USER"}}}}));
        const auto created = QCoro::waitFor(repository->registerUser(QStringLiteral("ivo"), std::nullopt));
        QCOMPARE(created.value().username, std::optional<QString>(QStringLiteral("ivo")));
        QCOMPARE(created.value().role, std::optional<UserRole>(UserRole::USER));
        QCOMPARE_JSON(network().requests().last().jsonBody(), (Json{{"username", "ivo"}}));

        network().clearReplies();
        network().addReply("POST", "/v1/auth/register", CannedReply::json(201, {{"id", "9"}}));
        const auto noUser = QCoro::waitFor(repository->registerUser(QStringLiteral("ivo"), QStringLiteral("pw")));
        QVERIFY(dynamic_cast<const LocalFailure*>(noUser.failure().get()));
        QCOMPARE_JSON(network().requests().last().jsonBody(), (Json{{"username", "ivo"}, {"password", "pw"}}));
    }
};

QTEST_GUILESS_MAIN(TestAuthRemote)
#include "tst_auth_remote.moc"
