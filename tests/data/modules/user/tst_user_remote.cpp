#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "data/core/network/api_service_names.h"
#include "data/modules/user/remote/user_api_data_source.h"
#include "support/json_compare.h"
#include "support/network_testbed.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QLoggingCategory>
#include <QTest>

namespace {
Json userJson(const char* id, const char* name, const char* role = "ADMIN") {
    return Json{{"id", id},          {"username", name},   {"last_activity", "2024-03-05T10:00:00.000Z"},
                {"email", nullptr},  {"profile_picture", nullptr}, {"role", role},
                {"mobile", false},   {"app_version", "1.0.0"}};
}
} // namespace

class TestUserRemote : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    std::unique_ptr<UserApiDataSource> users;
    FakeNetworkAccessManager& network() { return *bed->fake(); }

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        users = std::make_unique<UserApiDataSource>(std::make_shared<UserApiService>(
            ServiceRegistry::instance().get<ApiService>(ApiServiceNames::main)));
    }
    void cleanup() {
        users.reset();
        bed.reset();
    }

    void usersFilter_data() {
        QTest::addColumn<bool>("withRole");
        QTest::addColumn<bool>("withStart");
        QTest::addColumn<bool>("withEnd");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nothing") << false << false << false << QByteArray("{}");
        QTest::newRow("role only") << true << false << false << QByteArray(R"({"role":"SUPER_ADMIN"})");
        QTest::newRow("one date is no date") << false << true << false << QByteArray("{}");
        QTest::newRow("both dates, end an hour on")
            << true << true << true
            << QByteArray(R"({"role":"SUPER_ADMIN","startDate":"2024-03-01T08:30:00.000","endDate":"2024-03-05T18:00:00.000"})");
    }
    void usersFilter() {
        QFETCH(bool, withRole);
        QFETCH(bool, withStart);
        QFETCH(bool, withEnd);
        QFETCH(QByteArray, expected);
        network().addReply("GET", "/v1/user", CannedReply::json(200, {{"data", {userJson("1", "ana")}}}));
        const auto result = QCoro::waitFor(users->getUsers(
            withRole ? std::nullopt : std::optional<QString>(QString()),
            withRole ? std::optional<UserRole>(UserRole::SUPER_ADMIN) : std::nullopt,
            withStart ? std::optional<QDateTime>(QDateTime(QDate(2024, 3, 1), QTime(8, 30))) : std::nullopt,
            withEnd ? std::optional<QDateTime>(QDateTime(QDate(2024, 3, 5), QTime(17, 0))) : std::nullopt,
            InfinitePaginationParams{20, 2}));
        QVERIFY(result.isValue());
        QCOMPARE(result.value().size(), 1);
        const RecordedRequest request = network().requestsTo(QStringLiteral("/v1/user")).last();
        QCOMPARE(request.queryValue(QStringLiteral("filter")).toUtf8(), expected);
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("2"));
        // An empty search text is still sent; an absent one is not.
        QCOMPARE(request.queryKeys().contains(QStringLiteral("search")), !withRole);
    }

    void updateSendsOnlyRealValues() {
        network().addReply("PUT", "/v1/user/u%2F1", CannedReply::json(200, Json::object()));
        UserEntity user;
        user.id = QStringLiteral("u/1");
        user.username = QStringLiteral("ana");
        user.email = QStringLiteral("null");
        user.role = UserRole::ADMIN;
        QVERIFY(QCoro::waitFor(users->updateUser(user)).isValue());
        QCOMPARE_JSON(network().requests().last().jsonBody(), (Json{{"username", "ana"}, {"role", "ADMIN"}}));

        user.id.reset(); // no path without an id: a local failure, nothing sent
        const int sent = network().requests().size();
        const auto failed = QCoro::waitFor(users->updateUser(user));
        QVERIFY(dynamic_cast<const LocalFailure*>(failed.failure().get()));
        QCOMPARE(network().requests().size(), sent);
    }

    void decodersAndFailures() {
        network().addReply("PATCH", "/v1/user/update/7", CannedReply::json(200, {{"secret_phrase", "k9!Tq2#mLp8x"}}));
        QCOMPARE(QCoro::waitFor(users->updatePassword(QStringLiteral("7"))).value(), QStringLiteral("k9!Tq2#mLp8x"));

        network().addReply("GET", "/v1/user/profile", CannedReply::json(200, {{"id", 5}, {"username", "x"}}));
        const auto badProfile = QCoro::waitFor(users->getProfile());
        QVERIFY2(dynamic_cast<const LocalFailure*>(badProfile.failure().get()), "a 2xx that does not decode");

        network().addReply("DELETE", "/v1/user/8",
                           CannedReply::json(403, {{"message", "Forbidden"},
                                                   {"details", {{"error", "forbidden"}, {"message", "Forbidden"}}}}));
        const auto refused = QCoro::waitFor(users->deleteUser(QStringLiteral("8")));
        const auto* api = dynamic_cast<const ApiFailure*>(refused.failure().get());
        QVERIFY(api);
        QCOMPARE(api->errorCode(), std::optional<int>(404));
        QCOMPARE(api->messageKey(), QStringLiteral("apiError_forbidden"));
    }

    void profilePictureIsOneFilePart() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("me.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG fake");
        file.close();
        network().addReply("POST", "/v1/user/picture/3", CannedReply::json(200, Json::object()));
        QVERIFY(QCoro::waitFor(users->updateUserProfileImage(path, QStringLiteral("3"))).isValue());
        const RecordedRequest request = network().requests().last();
        QVERIFY(request.header("Content-Type")->startsWith("multipart/form-data"));
        QVERIFY(request.body.contains("name=\"file\"; filename=\"me.png\""));
        QVERIFY(request.body.contains("\x89PNG fake"));

        const auto missing = QCoro::waitFor(users->updateUserProfileImage(dir.filePath(QStringLiteral("gone.png")),
                                                                          QStringLiteral("3")));
        QVERIFY(dynamic_cast<const LocalFailure*>(missing.failure().get()));
    }
};

QTEST_GUILESS_MAIN(TestUserRemote)
#include "tst_user_remote.moc"
