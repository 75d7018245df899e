#include "core/log_sink.h"
#include "core/service_registry.h"
#include "data/core/network/api_service_names.h"
#include "data/core/network/auth_interceptor.h"
#include "data/core/network/diagnostic_log_interceptor.h"
#include "support/await_task.h"
#include "support/jwt_token.h"
#include "support/network_testbed.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using test_support::awaitTask;

namespace {
QStringList captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QByteArray(context.category) == "zelmo.network")
        captured.append(message);
}

const QString token = jwtToken({{"sub", "7"}, {"name", "ana"}});
} // namespace

// The logger writes where requests go, never what they carry.
class TestDiagnosticLogInterceptor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;
    QtMessageHandler previous = nullptr;

    void verifyNoSecretLogged() {
        for (const QString& line : std::as_const(captured)) {
            QVERIFY2(!line.contains(token), qPrintable(line));
            QVERIFY2(!line.contains(token.section('.', 1, 1)), qPrintable(line));
            QVERIFY2(!line.contains("pw123"), qPrintable(line));
        }
    }

    // A sign-in and a refused registration through a client whose logger shows every detail.
    void sendWithEveryDetail() {
        const DiagnosticLogInterceptor::Options all{true, true, true, true, true, true};
        HttpClientOptions options;
        options.baseUrl = NetworkTestbed::publicServer + "/v1";
        const HttpClient client(ServiceRegistry::instance().get<QNetworkAccessManager>(), options,
                                {ServiceRegistry::instance().get<AuthInterceptor>(),
                                 std::make_shared<DiagnosticLogInterceptor>(all)});
        bed->fake()->addReply(
            "POST", "/v1/auth/login",
            CannedReply::json(200, {{"access_token", token.toStdString()}, {"user", "ana"}}));
        bed->fake()->addReply("POST", "/v1/auth/register",
                              CannedReply::json(400, {{"message", "taken"}, {"password", "pw123"}}));

        for (const char* path : {"/auth/login", "/auth/register"}) {
            RequestOptions request = client.newRequest();
            request.method = "POST";
            request.path = QString::fromLatin1(path);
            request.body = Json{{"username", "ana"}, {"password", "pw123"}};
            awaitTask(client.fetch(request));
        }
    }

private Q_SLOTS:
    void init() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.network.debug=true"));
        captured.clear();
        previous = qInstallMessageHandler(capture);
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(token);
    }
    void cleanup() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        bed.reset();
    }

    void clientsLogAddressesOnly() {
        bed->fake()->addReply("GET", "/v1/bundle", CannedReply::json(200, {{"data", Json::array()}}));
        bed->fake()->addReply("GET", "/v1/user/profile", CannedReply::json(500, {{"message", "down"}}));
        ApiService& api = bed->service(ApiServiceNames::main);
        awaitTask(api.getApiResponse(ApiMethods::GET, "/bundle", {.params = Json{{"search", "Hall 7"}}}));
        awaitTask(api.getApiResponse(ApiMethods::GET, "/user/profile"));

        QCOMPARE(captured, QStringList({"--> GET http://10.0.0.1:7799/v1/bundle",
                                        "<-- 200 GET http://10.0.0.1:7799/v1/bundle",
                                        "--> GET http://10.0.0.1:7799/v1/user/profile",
                                        "<-- error badResponse GET http://10.0.0.1:7799/v1/user/profile"}));
        verifyNoSecretLogged();
    }

    void everyDetailStillHidesSecrets() {
        sendWithEveryDetail();
        const QString text = captured.join('\n');
        QVERIFY(text.contains("Authorization: <hidden>"));
        QVERIFY(text.contains(R"({"username":"ana","password":"<hidden>"})"));
        QVERIFY(text.contains(R"({"access_token":"<hidden>","user":"ana"})"));
        QVERIFY(text.contains("the server answered with status 400"));
        QVERIFY(text.contains("Content-Type: application/json"));
        verifyNoSecretLogged();
    }

    // The log file gets what the log gets, and so no secret either, also with every detail on.
    void theLogFileHoldsNoSecretEither() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("logs/zelmo.log"));
        LogSink::install({.filePath = path, .verbose = true});
        sendWithEveryDetail();
        LogSink::flush();
        LogSink::uninstall(); // puts this test's own handler back
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("Authorization: <hidden>"), qPrintable(text));
        QVERIFY(text.contains("/v1/auth/login"));
        QVERIFY(!text.contains(token));
        QVERIFY(!text.contains(token.section('.', 1, 1)));
        QVERIFY(!text.contains("pw123"));
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLogInterceptor)
#include "tst_diagnostic_log_interceptor.moc"
