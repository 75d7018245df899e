#include "core/app_identity.h"
#include "data/core/network/api_service_names.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/network_testbed.h"

#include <QCoreApplication>
#include <QTest>

using test_support::awaitTask;

class TestAppInfoInterceptor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;

    RecordedRequest send(const QString& client) {
        awaitTask(bed->service(client).getApiResponse(ApiMethods::GET, "/user/profile"));
        return bed->fake()->requests().constLast();
    }

private Q_SLOTS:
    void init() {
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("3.2.1"), AppIdentity::Channel::test));
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(jwtToken({{"sub", "7"}}));
        bed->fake()->addReply("GET", "/v1/user/profile", CannedReply::json(200, Json::object()));
    }
    void cleanup() { bed.reset(); }

    void everyClientTellsWhoIsCalling_data() {
        QTest::addColumn<QString>("client");
        QTest::newRow("main") << ApiServiceNames::main;
        QTest::newRow("no auth") << ApiServiceNames::noAuth;
        QTest::newRow("downloading") << ApiServiceNames::downloading;
    }
    void everyClientTellsWhoIsCalling() {
        QFETCH(QString, client);
        bed->settings().setString("locale", "de");
        const RecordedRequest sent = send(client);
        QCOMPARE(sent.header("platform"), QByteArray("undefined"));
        QCOMPARE(sent.header("app_version"), QByteArray("3.2.1"));
        QCOMPARE(sent.header("accept_language"), QByteArray("de"));
    }

    void languageFollowsTheLatestChoice() {
        QVERIFY(!send(ApiServiceNames::main).header("accept_language"));
        bed->settings().setString("locale", "hr");
        QCOMPARE(send(ApiServiceNames::main).header("accept_language"), QByteArray("hr"));
        bed->settings().setString("locale", "en");
        QCOMPARE(send(ApiServiceNames::main).header("accept_language"), QByteArray("en"));
        bed->settings().remove("locale");
        QVERIFY(!send(ApiServiceNames::main).header("accept_language"));
    }
};

QTEST_GUILESS_MAIN(TestAppInfoInterceptor)
#include "tst_app_info_interceptor.moc"
