#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/network_timeouts.h"
#include "core/service_registry.h"
#include "core/json.h"
#include "data/constants/api_constants.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/update/update_widget.h"
#include "presentation/views/update/update_window_opener.h"
#include "support/recording_starter.h"
#include "support/scripted_verifier.h"
#include "support/loopback_http_server.h"
#include "support/reference_server.h"
#include "support/sign_in_client.h"
#include "support/top_dialog_content.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QTest>

using test_support::RecordingStarter;
using test_support::ScriptedVerifier;
using Outcome = WindowsUpdater::Outcome;

namespace {
constexpr int kServerWait = 20000;
const QString kRunning = QStringLiteral("1.4.1");

// The update category's warnings while a test runs: ordinary outcomes must not produce any.
QMutex logMutex;
QStringList updateWarnings;
QtMessageHandler previousHandler = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type >= QtWarningMsg && context.category && QByteArray(context.category) == "zelmo.update") {
        QMutexLocker lock(&logMutex);
        updateWarnings << message;
    }
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, message);
}

QByteArray installerBytes() {
    return QByteArray("MZ a signed installer, or so it says ").repeated(3000);
}
} // namespace

// The update check of the real program against the reference server's update feed: signed in,
// the home screen opens the update window, which reads the feed, downloads and verifies an
// installer and starts it, or closes quietly.
class TestSelfUpdate : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<SignInClient> client;
    std::shared_ptr<ScriptedVerifier> verifier;
    std::shared_ptr<RecordingStarter> starter;
    QList<int> exitCodes;
    QPointer<UpdateWidget> window;
    std::shared_ptr<InstallerVerifier> verifierInUse;

    // The feed the server offers: versions.json (test channel at `testVersion`, release
    // channel at 0.1.0) and, when given, an installer file.
    void publish(const QString& testVersion, const QString& installerName = {}) {
        // The server keeps its files in the "data" folder of its directory.
        const QString folder = server->dataDir() + QStringLiteral("/data/appcast");
        QVERIFY(QDir().mkpath(folder));
        const Json build{{"last_version", testVersion.toStdString()}, {"changes", Json::array({"faster"})}};
        const Json release{{"last_version", "0.1.0"}, {"changes", Json::array()}};
        const Json document{{"test", build}, {"release", release}};
        QFile feed(folder + QStringLiteral("/versions.json"));
        QVERIFY(feed.open(QIODevice::WriteOnly));
        feed.write(QByteArray::fromStdString(document.dump()));
        if (!installerName.isEmpty()) {
            QFile installer(folder + QLatin1Char('/') + installerName);
            QVERIFY(installer.open(QIODevice::WriteOnly));
            installer.write(installerBytes());
        }
    }

    void startProgram(std::chrono::milliseconds timeOut = std::chrono::milliseconds(5000)) {
        QVERIFY2(server->start(), qPrintable(server->errorString()));
        client = std::make_unique<SignInClient>(*server);
        // The update feed's limits, as the program's start-up would find them registered.
        client->setBeforeStart([timeOut](ServiceRegistry& services) {
            NetworkTimeouts limits = NetworkTimeouts::production();
            limits.updates.connect = timeOut;
            limits.updates.receive = timeOut;
            limits.updates.total = timeOut;
            services.registerInstance(std::make_shared<NetworkTimeouts>(limits));
        });
        QVERIFY(client->start());
        // Start-up supplied the program's own window; this one differs only in its doubles.
        AppDialogs::setUpdateWindowFactory([this] {
            UpdaterOptions options = UpdaterOptions::forThisProgram();
            options.identity = AppIdentity(kRunning, AppIdentity::Channel::test);
            options.verifier = verifierInUse;
            options.starter = starter;
            options.quit = [this](int code) { exitCodes << code; };
            window = new UpdateWidget(std::move(options));
            return window.data();
        });
    }

    void signIn() {
        client->typeCredentials(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QTRY_VERIFY_WITH_TIMEOUT(client->homePage(), kServerWait);
    }

    // Waits for the window the home screen opens, then for it to close; the time it was open.
    void waitForTheWindow(qint64* lifetime = nullptr, int waitMs = kServerWait) {
        QTRY_VERIFY_WITH_TIMEOUT(window, kServerWait);
        QElapsedTimer open;
        open.start();
        QTRY_VERIFY_WITH_TIMEOUT(!UpdateWindowOpener::isOpen(), waitMs);
        if (lifetime)
            *lifetime = open.elapsed();
    }


private Q_SLOTS:
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        AppIdentity::setCurrent(AppIdentity(kRunning, AppIdentity::Channel::test));
        previousHandler = qInstallMessageHandler(keepWarnings);
    }
    void cleanupTestCase() {
        qInstallMessageHandler(previousHandler);
        HomePage::updateCheckDelay = std::chrono::milliseconds(2000);
    }
    void init() {
        HomePage::updateCheckDelay = std::chrono::milliseconds(100);
        server = std::make_unique<ReferenceServer>(QList<ReferenceServer::Account>{
            {QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")}});
        verifier = std::make_shared<ScriptedVerifier>(false);
        verifierInUse = verifier;
        starter = std::make_shared<RecordingStarter>();
        exitCodes.clear();
        QMutexLocker lock(&logMutex);
        updateWarnings.clear();
    }
    void cleanup() {
        client.reset();
        server.reset();
    }

    void withoutASessionTheWindowClosesAtOnce() {
        publish(QStringLiteral("9.0.0"), QStringLiteral("9.0.0_dev.exe"));
        startProgram();
        QVERIFY(client->authPage()); // nobody signed in, nothing stored
        UpdateWindowOpener::openOnce();
        QVERIFY(window);
        qint64 lifetime = -1;
        waitForTheWindow(&lifetime);
        QVERIFY2(lifetime >= 0 && lifetime < 1000, qPrintable(QString::number(lifetime)));
        QVERIFY(verifier->asked.isEmpty());
        QVERIFY(exitCodes.isEmpty());
        QMutexLocker lock(&logMutex);
        QVERIFY2(updateWarnings.isEmpty(), qPrintable(updateWarnings.join('\n')));
    }

    void theSameVersionClosesAfterTheCheckPause() {
        publish(kRunning);
        startProgram();
        signIn();
        QPointer<UpdateWidget> seen;
        QTRY_VERIFY_WITH_TIMEOUT((seen = window), kServerWait);
        QCOMPARE(seen->statusLabel()->text(), QStringLiteral("Checking for updates…"));
        qint64 lifetime = -1;
        waitForTheWindow(&lifetime);
        QVERIFY2(lifetime >= 1300, qPrintable(QString::number(lifetime))); // the 1.5 s pause, less the fetch
        QVERIFY(verifier->asked.isEmpty());
        QVERIFY(exitCodes.isEmpty());
        QVERIFY(client->homePage());
        QMutexLocker lock(&logMutex);
        QVERIFY2(updateWarnings.isEmpty(), qPrintable(updateWarnings.join('\n')));
    }

    // A newer build whose installer is not trusted: downloaded, refused, deleted, never started.
    void aRefusedInstallerIsDeletedAndTheProgramGoesOn_data() {
        QTest::addColumn<bool>("platformVerifier");
        QTest::newRow("refused by the verifier") << false;
        QTest::newRow("this platform's own verifier") << true;
    }
    void aRefusedInstallerIsDeletedAndTheProgramGoesOn() {
        QFETCH(bool, platformVerifier);
        if (platformVerifier)
            verifierInUse = InstallerVerifier::forThisPlatform();
#ifdef _WIN32
        if (platformVerifier)
            QSKIP("on Windows the platform's verifier needs a signed installer");
#endif
        publish(QStringLiteral("1.4.2"), QStringLiteral("1.4.2_dev.exe"));
        startProgram();
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(window, kServerWait);
        const QPointer<UpdateWidget> seen = window;
        QStringList statuses;
        seen->updater()->status.watch(seen, [&statuses](const std::optional<QString>& s) { statuses << s.value_or(""); });
        waitForTheWindow();
        if (!platformVerifier) {
            QCOMPARE(verifier->asked.size(), 1);
            QCOMPARE(QFileInfo(verifier->asked.first()).fileName(), QStringLiteral("1.4.2_dev.exe"));
            QCOMPARE(verifier->bytesSeen, installerBytes());
            QVERIFY(!QFileInfo::exists(verifier->asked.first()));
            QVERIFY(!QFileInfo::exists(QFileInfo(verifier->asked.first()).path())); // its private folder too
        }
        QVERIFY(statuses.contains(QStringLiteral("updater_downloaded")));
        QVERIFY(starter->started.isEmpty());
        QVERIFY(exitCodes.isEmpty());
        QVERIFY(client->homePage()); // the program keeps running
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void anAcceptedInstallerIsStartedAndTheProgramExits() {
        verifierInUse = verifier = std::make_shared<ScriptedVerifier>(true);
        publish(QStringLiteral("1.4.2"), QStringLiteral("1.4.2_dev.exe"));
        startProgram();
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(window, kServerWait);
        QTRY_COMPARE_WITH_TIMEOUT(exitCodes, QList<int>{0}, kServerWait);
        QCOMPARE(starter->started.size(), 1);
        QCOMPARE(verifier->asked, starter->started); // the very file that was verified
        QCOMPARE(starter->bytesStarted, installerBytes());
        QCOMPARE(QFileInfo(starter->started.first()).fileName(), QStringLiteral("1.4.2_dev.exe"));
        // The installer is left for the system to run.
        QVERIFY(QFileInfo::exists(starter->started.first()));
        QDir(QFileInfo(starter->started.first()).path()).removeRecursively();
    }

    void aFeedThatNeverAnswersClosesTheWindowAfterItsTimeOut() {
        HomePage::updateCheckDelay = std::chrono::hours(1);
        startProgram(std::chrono::milliseconds(700));
        signIn();
        LoopbackHttpServer silent;
        QVERIFY(silent.listen());
        silent.route("GET", QStringLiteral("/v1/file/appcast/versions.json"),
                     LoopbackResponse::withMode(LoopbackResponse::Mode::neverAnswer));
        // The program moves to a server that takes the request and never answers.
        qputenv("ZELMO_LOCAL_SERVER", silent.address().toUtf8());
        qputenv("ZELMO_PUBLIC_SERVER", silent.address().toUtf8());
        ApiConstants::reset();
        UpdateWindowOpener::openOnce();
        qint64 lifetime = -1;
        waitForTheWindow(&lifetime, 5000);
        QVERIFY2(lifetime >= 600, qPrintable(QString::number(lifetime)));
        QCOMPARE(silent.requests().size(), 1);
        QVERIFY(exitCodes.isEmpty());
        QVERIFY(client->homePage());
    }
};

QTEST_MAIN(TestSelfUpdate)
#include "tst_self_update.moc"
