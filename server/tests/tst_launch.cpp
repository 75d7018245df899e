// The real executable: its command line, the one line it prints when ready, seeding through
// standard input, the demo credentials, a clean stop on SIGTERM, and --help and --version.
#include "support/program_texts.h"
#include "support/reference_server.h"

#include <QProcess>
#include <QTest>
#include <QUrl>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

int statusOfSignIn(const QString& baseUrl, const std::string& name, const std::string& password) {
    const QUrl url(baseUrl);
    httplib::Client client(url.host().toStdString(), url.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    const nlohmann::json body{{"username", name}, {"password", password}};
    const auto result = client.Post("/v1/auth/login", body.dump(), "application/json");
    return result ? result->status : 0;
}

// Stands for the data folder of a server that is already running.
const QString kRunningData = QStringLiteral("<running>");

QStringList outputLines(const ReferenceServer& server) {
    return server.output().split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class LaunchTest : public QObject {
    Q_OBJECT

private slots:
    void printsOneLineAndServesSeededAccounts() {
        ReferenceServer server({{"boss", "SUPER_ADMIN", "boss-pw"}, {"worker", "USER", ""}});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.baseUrl().startsWith("http://127.0.0.1:"));
        QCOMPARE(outputLines(server), QStringList{"listening on " + server.baseUrl()});
        QCOMPARE(statusOfSignIn(server.baseUrl(), "boss", "boss-pw"), 200);
        QCOMPARE(statusOfSignIn(server.baseUrl(), "worker", ""), 401);
    }

    void demoPrintsGeneratedCredentialsOnlyOnce() {
        ReferenceServer server({}, {"--demo"});
        QVERIFY2(server.start(300000), qPrintable(server.errorString()));
        const QStringList lines = outputLines(server);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], "demo user: admin");
        QVERIFY(lines[1].startsWith("demo password: "));
        const std::string password = lines[1].mid(15).toStdString();
        QVERIFY(password.size() >= 12);
        QCOMPARE(lines[2], "listening on " + server.baseUrl());
        QCOMPARE(statusOfSignIn(server.baseUrl(), "admin", password), 200);

        QVERIFY2(server.start(300000), qPrintable(server.errorString()));
        QCOMPARE(outputLines(server), QStringList{"listening on " + server.baseUrl()});
        QCOMPARE(statusOfSignIn(server.baseUrl(), "admin", password), 200);
    }

    void demoTakesAdminPasswordFromEnvironment() {
        qputenv("ZELMO_ADMIN_PASSWORD", "chosen-by-operator");
        ReferenceServer server({}, {"--demo"});
        const bool started = server.start(300000);
        qunsetenv("ZELMO_ADMIN_PASSWORD");
        QVERIFY2(started, qPrintable(server.errorString()));
        QCOMPARE(outputLines(server), QStringList{"listening on " + server.baseUrl()});
        QCOMPARE(statusOfSignIn(server.baseUrl(), "admin", "chosen-by-operator"), 200);
    }

    void badCommandLinesExitWithUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no data folder") << QStringList{"--port", "0"};
        QTest::newRow("port not a number") << QStringList{"--data", "/tmp/x", "--port", "abc"};
        QTest::newRow("port out of range") << QStringList{"--data", "/tmp/x", "--port", "70000"};
        QTest::newRow("unknown option") << QStringList{"--data", "/tmp/x", "--verbose"};
        QTest::newRow("missing value") << QStringList{"--data"};
    }

    void badCommandLinesExitWithUsage() {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.start(ReferenceServer::binaryPath(), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("usage: zelmo-server"));
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }

    // Answered before the platform, the data folder or the other arguments are looked at: with a
    // platform that needs a display and none, beside a server serving the same data folder.
    void helpAndVersionAnswerWithoutStarting_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::newRow("--version") << QStringList{"--version"} << false;
        QTest::newRow("--help") << QStringList{"--help"} << true;
        QTest::newRow("-h") << QStringList{"-h"} << true;
        QTest::newRow("the running server's data folder")
            << QStringList{"--data", kRunningData, "--version"} << false;
        QTest::newRow("after a refused port") << QStringList{"--port", "abc", "--help"} << true;
    }

    void helpAndVersionAnswerWithoutStarting() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        ReferenceServer running({{"boss", "SUPER_ADMIN", "boss-pw"}});
        QVERIFY2(running.start(), qPrintable(running.errorString()));
        arguments.replaceInStrings(kRunningData, running.dataDir() + "/data");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");

        QProcess process;
        process.setProcessEnvironment(env);
        process.start(ReferenceServer::binaryPath(), arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        if (help) {
            QVERIFY2(output.startsWith("usage: zelmo-server --data DIR"), qPrintable(output));
            for (const char* name :
                 {"--host", "--port", "--demo", "--seed", "--version", "ZELMO_ADMIN_PASSWORD"})
                QVERIFY2(output.contains(QLatin1String(name)), name);
            const QStringList missing = program_texts::namesMissingFromManualPage(output, "zelmo-server");
            QVERIFY2(missing.isEmpty(), qPrintable("not in the manual page: " + missing.join(u' ')));
        } else {
            const QString version = program_texts::projectVersion();
            QVERIFY(!version.isEmpty());
            QCOMPARE(output.section(u'\n', 0, 0), "zelmo-server " + version);
        }
        QVERIFY(running.isRunning());
        QCOMPARE(statusOfSignIn(running.baseUrl(), "boss", "boss-pw"), 200);
    }

    void stopsCleanlyOnTerminate() {
        QTemporaryDir dir;
        QProcess process;
        process.start(ReferenceServer::binaryPath(), {"--data", dir.path() + "/data", "--port", "0"});
        QVERIFY(process.waitForStarted(10000));
        QByteArray output;
        QDeadlineTimer deadline(30000);
        while (!output.contains("listening on") && !deadline.hasExpired() &&
               process.state() == QProcess::Running) {
            process.waitForReadyRead(200);
            output += process.readAllStandardOutput();
        }
        QVERIFY(output.contains("listening on"));
        process.terminate();
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(LaunchTest)
#include "tst_launch.moc"
