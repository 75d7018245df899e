#include "core/json.h"
#include "core/service_registry.h"
#include "data/modules/update/remote/update_feed_client.h"
#include "data/modules/update/repositories/update_repository_impl.h"
#include "domain/modules/update/usecases/download_installer_use_case.h"
#include "domain/modules/update/usecases/get_version_info_use_case.h"
#include "presentation/updater/windows_updater.h"
#include "support/await_task.h"
#include "support/fake_update_repository.h"
#include "support/full_backlog_listener.h"
#include "support/loopback_http_server.h"
#include "support/network_testbed.h"
#include "support/recording_starter.h"
#include "support/scripted_verifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

using test_support::RecordingStarter;
using test_support::ScriptedVerifier;
using Outcome = WindowsUpdater::Outcome;
Q_DECLARE_METATYPE(LoopbackResponse)

namespace {
const QString kFeedPath = QStringLiteral("/v1/file/appcast/versions.json");
const QString kToken = QStringLiteral("a.eyJzdWIiOiIxIn0.c");

Json feed(const char* test, const char* release) {
    Json document = Json::object();
    if (test)
        document["test"] = Json{{"last_version", test}, {"changes", Json::array()}};
    if (release)
        document["release"] = Json{{"last_version", release}, {"changes", Json::array()}};
    return document;
}

QByteArray installerBytes() {
    static const char raw[] = "MZ\x90\x00 an installer "; // a zero byte inside, as in real ones
    return QByteArray(raw, sizeof(raw) - 1).repeated(4096); // ~80 KB, several network reads
}
} // namespace

// The updater with the update module's own repository against a real socket: which channel it
// follows, when it installs, what it writes, verifies and starts, what it leaves behind on
// failure, and its time-outs. And, over a repository in memory, that the repository is where
// the updater gets the version document and the installer from.
class TestWindowsUpdater : public QObject {
    Q_OBJECT
private:
    struct Run {
        std::unique_ptr<NetworkTestbed> bed;
        std::shared_ptr<ScriptedVerifier> verifier;
        std::shared_ptr<RecordingStarter> starter;
        QList<int> exitCodes;
        std::unique_ptr<WindowsUpdater> updater;
    };

    static UpdaterOptions doubles(Run& run, bool isRelease, bool trusts, bool starts) {
        run.verifier = std::make_shared<ScriptedVerifier>(trusts);
        run.starter = std::make_shared<RecordingStarter>(starts);
        UpdaterOptions options;
        options.identity = AppIdentity(QStringLiteral("1.4.1"),
                                       isRelease ? AppIdentity::Channel::release : AppIdentity::Channel::test);
        options.verifier = run.verifier;
        options.starter = run.starter;
        options.quit = [codes = &run.exitCodes](int code) { *codes << code; };
        return options;
    }

    // The updater over the real repository, its server at `address` (the versioned base is
    // address + "/v1"), with a stored session unless `token` is absent.
    static std::unique_ptr<Run> makeRun(const QString& address, bool isRelease, bool trusts = true,
                                        bool starts = true, std::optional<QString> token = kToken) {
        auto run = std::make_unique<Run>();
        run->bed = std::make_unique<NetworkTestbed>(address, address, std::make_shared<QNetworkAccessManager>());
        if (token)
            run->bed->sessions().setToken(*token);
        const RequestLimits limits{.connect = std::chrono::milliseconds(500),
                                   .receive = std::chrono::milliseconds(500),
                                   .total = std::chrono::milliseconds(500),
                                   .minBytesPerSecond = 1024,
                                   .rateWindow = std::chrono::seconds(30)};
        auto repository = std::make_shared<UpdateRepositoryImpl>(
            std::make_shared<UpdateFeedClient>(limits), ServiceRegistry::instance().get<AuthLocalDataSource>());
        UpdaterOptions options = doubles(*run, isRelease, trusts, starts);
        options.getVersionInfo = std::make_shared<GetVersionInfoUseCase>(repository);
        options.downloadInstaller = std::make_shared<DownloadInstallerUseCase>(repository);
        run->updater = std::make_unique<WindowsUpdater>(std::move(options));
        return run;
    }

    static Outcome check(Run& run) { return test_support::awaitTask(run.updater->initializeUpdate(), 15000); }

private Q_SLOTS:
    void followsItsChannelAndInstallsOnlyWhatIsNewer_data() {
        QTest::addColumn<bool>("isRelease");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("need"); // -1 no answer, 0 no, 1 yes
        const auto doc = [](const char* t, const char* r) { return QByteArray::fromStdString(feed(t, r).dump()); };
        QTest::newRow("release channel, newer release") << true << doc("9.0.0", "1.4.2") << "1.4.1" << 1;
        QTest::newRow("release channel ignores a newer test build") << true << doc("9.0.0", "1.4.1") << "1.4.1" << 0;
        QTest::newRow("test channel, newer test build") << false << doc("1.4.2", "1.0.0") << "1.4.1" << 1;
        QTest::newRow("test channel ignores a newer release") << false << doc("1.4.1", "9.0.0") << "1.4.1" << 0;
        QTest::newRow("published is older") << true << doc(nullptr, "1.9.9") << "2.0.0" << 0;
        QTest::newRow("1.10.0 over 1.9.1") << true << doc(nullptr, "1.10.0") << "1.9.1" << 1;
        QTest::newRow("channel entry missing") << true << doc("9.0.0", nullptr) << "1.4.1" << -1;
        QTest::newRow("published is no version") << true << doc(nullptr, "2.0-beta") << "1.4.1" << -1;
        QTest::newRow("running is no version") << true << doc(nullptr, "1.4.2") << "" << -1;
    }
    void followsItsChannelAndInstallsOnlyWhatIsNewer() {
        QFETCH(bool, isRelease);
        QFETCH(QByteArray, document);
        QFETCH(QString, running);
        QFETCH(int, need);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", kFeedPath, LoopbackResponse{200, {{"Content-Type", "application/json"}}, document});
        auto run = makeRun(server.address(), isRelease);
        QVERIFY(test_support::awaitTask(run->updater->fetchUpdates()));
        const std::optional<bool> answer = run->updater->needUpdate(running);
        QCOMPARE(answer ? int(*answer) : -1, need);
    }

    // From the feed to the started installer, and what each failure leaves behind.
    void installsOnlyAVerifiedDownload_data() {
        QTest::addColumn<bool>("isRelease");
        QTest::addColumn<LoopbackResponse>("installer");
        QTest::addColumn<bool>("trusts");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("verifierAsked");
        const LoopbackResponse good{200, {{"Content-Type", "application/octet-stream"}}, installerBytes()};
        QTest::newRow("test channel, trusted") << false << good << true << true << int(Outcome::installerStarted) << true;
        QTest::newRow("release channel, trusted") << true << good << true << true << int(Outcome::installerStarted) << true;
        QTest::newRow("refused by the verifier") << false << good << false << true << int(Outcome::failed) << true;
        QTest::newRow("could not be started") << false << good << true << false << int(Outcome::failed) << true;
        QTest::newRow("not found") << false << LoopbackResponse::text(404, "gone") << true << true
                                   << int(Outcome::failed) << false;
        QTest::newRow("server error with a body") << false << LoopbackResponse{500, {}, installerBytes()} << true
                                                  << true << int(Outcome::failed) << false;
        QTest::newRow("redirect not followed")
            << false << LoopbackResponse{302, {{"Location", "/v1/file/appcast/other.exe"}}, {}} << true << true
            << int(Outcome::failed) << false;
        QTest::newRow("stalls mid-way") << false << LoopbackResponse::withMode(LoopbackResponse::Mode::stallBody)
                                        << true << true << int(Outcome::failed) << false;
    }
    void installsOnlyAVerifiedDownload() {
        QFETCH(bool, isRelease);
        QFETCH(LoopbackResponse, installer);
        QFETCH(bool, trusts);
        QFETCH(bool, starts);
        QFETCH(int, outcome);
        QFETCH(bool, verifierAsked);
        const QString fileName = isRelease ? QStringLiteral("1.4.2.exe") : QStringLiteral("1.4.2_dev.exe");
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", kFeedPath, LoopbackResponse::json(200, feed("1.4.2", "1.4.2")));
        server.route("GET", QStringLiteral("/v1/file/appcast/") + fileName, installer);
        server.route("GET", QStringLiteral("/v1/file/appcast/other.exe"), LoopbackResponse::bytes("other"));
        auto run = makeRun(server.address(), isRelease, trusts, starts);

        QCOMPARE(int(check(*run)), outcome);

        const QString path = run->updater->installerPath();
        QCOMPARE(QFileInfo(path).fileName(), fileName);
        QCOMPARE(!run->verifier->asked.isEmpty(), verifierAsked);
        if (verifierAsked) {
            QCOMPARE(run->verifier->asked, QStringList{path});
            QCOMPARE(run->verifier->bytesSeen, installer.body);
        }
        const bool started = outcome == int(Outcome::installerStarted);
        QCOMPARE(QFileInfo::exists(path), started); // every failure deletes the file
        QCOMPARE(run->exitCodes, started ? QList<int>{0} : QList<int>{});
        if (started) {
            QCOMPARE(run->starter->started, QStringList{path});
            QCOMPARE(run->starter->bytesStarted, installer.body);
            QCOMPARE(run->updater->status.get(), std::optional<QString>(QStringLiteral("updater_almost")));
            QFile::remove(path); // the installer would have taken care of it
            QDir(QFileInfo(path).path()).removeRecursively();
        }
        // Only a trusted file is ever handed on to be started.
        QCOMPARE(run->starter->started.isEmpty(), !(trusts && verifierAsked));
        for (const RecordedRequest& request : server.requests())
            QCOMPARE(request.header("Authorization"), std::optional<QByteArray>("Bearer " + kToken.toUtf8()));
        QVERIFY(!server.requests().isEmpty());
        QVERIFY(std::none_of(server.requests().begin(), server.requests().end(), [](const RecordedRequest& r) {
            return r.encodedPath().endsWith(QStringLiteral("other.exe"));
        }));
    }

    void anInstallerThatKeepsComingIsNotCutOff() {
        // Slower in total than the idle limit, but never silent for that long.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", kFeedPath, LoopbackResponse::json(200, feed("1.4.2", nullptr)));
        const LoopbackResponse slow =
            LoopbackResponse{200, {{"Content-Type", "application/octet-stream"}}, installerBytes()}.trickled(8, 150);
        server.route("GET", QStringLiteral("/v1/file/appcast/1.4.2_dev.exe"), slow);
        auto run = makeRun(server.address(), false);
        QCOMPARE(check(*run), Outcome::installerStarted);
        QCOMPARE(run->starter->bytesStarted, installerBytes());
        QDir(QFileInfo(run->updater->installerPath()).path()).removeRecursively();
    }

    void aSilentFeedEndsTheCheckAfterItsTimeOut_data() {
        QTest::addColumn<bool>("connects");
        QTest::newRow("connected, never answers") << true;
        QTest::newRow("never connects") << false;
    }
    void aSilentFeedEndsTheCheckAfterItsTimeOut() {
        QFETCH(bool, connects);
        LoopbackHttpServer server;
        FullBacklogListener blackHole;
        QString base;
        if (connects) {
            QVERIFY(server.listen());
            server.route("GET", kFeedPath, LoopbackResponse::withMode(LoopbackResponse::Mode::neverAnswer));
            base = server.address();
        } else {
            if (!blackHole.start())
                QSKIP("this system completes every loopback handshake");
            base = blackHole.address();
        }
        auto run = makeRun(base, false);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(check(*run), Outcome::failed);
        QVERIFY(clock.elapsed() >= 400); // it did wait for the limit, not give up at once
        QVERIFY(run->verifier->asked.isEmpty());
    }

    void withoutASessionNothingIsAsked() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", kFeedPath, LoopbackResponse::json(200, feed("9.0.0", "9.0.0")));
        auto run = makeRun(server.address(), false, true, true, std::nullopt);
        QCOMPARE(check(*run), Outcome::noSession);
        QVERIFY(server.requests().isEmpty());
    }

    void refusesAFeedThatIsNoVersionDocument_data() {
        QTest::addColumn<LoopbackResponse>("reply");
        QTest::newRow("not JSON") << LoopbackResponse::text(200, "<html>");
        QTest::newRow("JSON array") << LoopbackResponse::json(200, Json::array());
        QTest::newRow("refused") << LoopbackResponse::json(401, Json{{"message", "no"}});
        // A valid document, padded: only the size gives it away.
        QTest::newRow("too large") << LoopbackResponse::text(
            200, QByteArray::fromStdString(feed("1.4.2", "1.4.2").dump()) + QByteArray(2 * 1024 * 1024, ' '));
    }
    void refusesAFeedThatIsNoVersionDocument() {
        QFETCH(LoopbackResponse, reply);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("GET", kFeedPath, reply);
        auto run = makeRun(server.address(), false);
        QVERIFY(!test_support::awaitTask(run->updater->fetchUpdates()));
        QVERIFY(!run->updater->versionInfo());
    }

    // The document and the installer come from the update repository and nowhere else: what it
    // publishes decides, the installer it writes is the one verified and started, and a
    // download it fails leaves nothing behind.
    void obtainsTheFeedThroughTheUpdateRepository_data() {
        QTest::addColumn<bool>("isRelease");
        QTest::addColumn<bool>("downloadFails");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("test channel") << false << false
                                      << QStringList{"getVersionInfo", "downloadInstaller 2.0.0_dev.exe"};
        QTest::newRow("release channel") << true << false
                                         << QStringList{"getVersionInfo", "downloadInstaller 1.5.0.exe"};
        QTest::newRow("download fails") << false << true
                                        << QStringList{"getVersionInfo", "downloadInstaller 2.0.0_dev.exe"};
    }
    void obtainsTheFeedThroughTheUpdateRepository() {
        QFETCH(bool, isRelease);
        QFETCH(bool, downloadFails);
        QFETCH(QStringList, calls);
        ServiceRegistry::instance().reset();
        auto feed = FakeUpdateRepository::install(ServiceRegistry::instance());
        feed->published = FakeUpdateRepository::document(QStringLiteral("2.0.0"), QStringLiteral("1.5.0"));
        if (downloadFails)
            feed->failing << QStringLiteral("downloadInstaller");
        Run run;
        UpdaterOptions options = doubles(run, isRelease, true, true);
        options.getVersionInfo = ServiceRegistry::instance().get<GetVersionInfoUseCase>();
        options.downloadInstaller = ServiceRegistry::instance().get<DownloadInstallerUseCase>();
        run.updater = std::make_unique<WindowsUpdater>(std::move(options));

        QCOMPARE(check(run), downloadFails ? Outcome::failed : Outcome::installerStarted);
        QCOMPARE(feed->calls, calls);
        QCOMPARE(run.updater->versionInfo(), std::optional<VersionInfo>(feed->published));
        QCOMPARE(feed->downloadPaths, QStringList{run.updater->installerPath()});
        if (downloadFails) {
            QVERIFY(run.verifier->asked.isEmpty());
            QVERIFY(!QFileInfo::exists(run.updater->installerPath()));
        } else {
            QCOMPARE(run.starter->started, QStringList{run.updater->installerPath()});
            QCOMPARE(run.starter->bytesStarted, feed->installerBytes);
            QDir(QFileInfo(run.updater->installerPath()).path()).removeRecursively();
        }
        ServiceRegistry::instance().reset();
    }

    void withoutASessionTheRepositoryAsksNothingElse() {
        ServiceRegistry::instance().reset();
        auto feed = FakeUpdateRepository::install(ServiceRegistry::instance()); // publishes nothing: nobody signed in
        Run run;
        UpdaterOptions options = doubles(run, false, true, true);
        options.getVersionInfo = ServiceRegistry::instance().get<GetVersionInfoUseCase>();
        options.downloadInstaller = ServiceRegistry::instance().get<DownloadInstallerUseCase>();
        run.updater = std::make_unique<WindowsUpdater>(std::move(options));
        QCOMPARE(check(run), Outcome::noSession);
        QCOMPARE(feed->calls, QStringList{"getVersionInfo"});
        ServiceRegistry::instance().reset();
    }
};

QTEST_GUILESS_MAIN(TestWindowsUpdater)
#include "tst_windows_updater.moc"
