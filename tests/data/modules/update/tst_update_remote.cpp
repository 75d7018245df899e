#include "core/json.h"
#include "core/service_registry.h"
#include "data/modules/update/remote/update_feed_client.h"
#include "data/modules/update/repositories/update_repository_impl.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "support/network_testbed.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kToken = QStringLiteral("a.eyJzdWIiOiIxIn0.c");
const RequestLimits kLimits{.connect = std::chrono::milliseconds(2000),
                            .receive = std::chrono::milliseconds(2000),
                            .total = std::chrono::milliseconds(2000)};
} // namespace

// The update repository against a real socket: the feed below the versioned base, read with
// the session's token only; nothing without a session; an installer never written through a
// file that is already there.
class TestUpdateRemote : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<NetworkTestbed> bed;
    std::shared_ptr<UpdateRepositoryImpl> repository;

private Q_SLOTS:
    void init() {
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->listen());
        bed = std::make_unique<NetworkTestbed>(server->address(), server->address(),
                                               std::make_shared<QNetworkAccessManager>());
        repository = std::make_shared<UpdateRepositoryImpl>(std::make_shared<UpdateFeedClient>(kLimits),
                                                            ServiceRegistry::instance().get<AuthLocalDataSource>());
    }
    void cleanup() {
        repository.reset();
        bed.reset();
        server.reset();
    }

    void readsTheDocumentWithTheSessionsTokenOnly() {
        bed->sessions().setToken(kToken);
        server->route("GET", QStringLiteral("/v1/file/appcast/versions.json"),
                     LoopbackResponse::json(200, Json{{"release", {{"last_version", "1.4.2"}, {"changes", {"x"}}}}}));
        const Result<std::optional<VersionInfo>> read = test_support::awaitTask(repository->getVersionInfo());
        QVERIFY(read.isValue() && read.value());
        QCOMPARE(read.value()->nextVersion(AppIdentity::Channel::release), std::optional<QString>("1.4.2"));
        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest& sent = server->requests().first();
        QCOMPARE(sent.header("Authorization"), std::optional<QByteArray>("Bearer " + kToken.toUtf8()));
        // None of the request engine's interceptors: no version or language headers.
        QVERIFY(!sent.header("app_version"));
        QVERIFY(!sent.header("accept_language"));
    }

    void withoutASessionNothingIsAsked() {
        server->route("GET", QStringLiteral("/v1/file/appcast/versions.json"), LoopbackResponse::json(200, Json::object()));
        const Result<std::optional<VersionInfo>> read = test_support::awaitTask(repository->getVersionInfo());
        QVERIFY(read.isValue());
        QVERIFY(!read.value());
        QVERIFY(test_support::awaitTask(repository->downloadInstaller(QStringLiteral("1.4.2.exe"), QStringLiteral("x")))
                    .isFailure());
        QVERIFY(server->requests().isEmpty());
    }

    void anInstallerNeverReplacesAFileThatIsThere() {
        bed->sessions().setToken(kToken);
        server->route("GET", QStringLiteral("/v1/file/appcast/1.4.2.exe"), LoopbackResponse::bytes("MZ new"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("1.4.2.exe"));
        {
            QFile existing(path);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("mine");
        }
        QVERIFY(test_support::awaitTask(repository->downloadInstaller(QStringLiteral("1.4.2.exe"), path)).isFailure());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("mine"));
        QVERIFY(server->requests().isEmpty()); // refused before anything was asked

        const QString fresh = folder.filePath(QStringLiteral("fresh.exe"));
        QVERIFY(test_support::awaitTask(repository->downloadInstaller(QStringLiteral("1.4.2.exe"), fresh)).isValue());
        QFile written(fresh);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("MZ new"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateRemote)
#include "tst_update_remote.moc"
