// The update feed under /v1/file/appcast/: files of DIR/appcast, for signed-in users only.
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QTest>

class AppcastTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_user;

    void writeFile(const QString& relative, const QByteArray& content) {
        QFile file(QString::fromStdString(m_server->dataDir()) + "/" + relative);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->isRunning());
        writeFile("appcast/versions.json", R"({"release":{"last_version":"1.0.0","changes":[]}})");
        writeFile("appcast/1.0.1.exe", QByteArray(300000, 'M'));
        writeFile("settings-copy.json", "secret");
        m_user = std::make_unique<ApiClient>(m_server->clientWithRole("USER"));
    }

    void servesFeedAndInstallers_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("size");
        QTest::newRow("version document")
            << "versions.json" << QByteArray("application/json; charset=utf-8") << 49;
        QTest::newRow("installer") << "1.0.1.exe" << QByteArray("application/octet-stream") << 300000;
    }

    void servesFeedAndInstallers() {
        QFETCH(QString, file);
        QFETCH(QByteArray, contentType);
        QFETCH(int, size);
        const auto reply = m_user->get("/v1/file/appcast/" + file.toStdString());
        QCOMPARE(reply.status, 200);
        QCOMPARE(QByteArray::fromStdString(reply.contentType), contentType);
        QCOMPARE(int(reply.body.size()), size);
        QCOMPARE(m_server->client().get("/v1/file/appcast/" + file.toStdString()).status, 401);
    }

    void refusesWhatIsNotInTheFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "/v1/file/appcast/2.0.0.exe";
        QTest::newRow("parent by escape") << "/v1/file/appcast/..%2Fsettings-copy.json";
        QTest::newRow("hidden") << "/v1/file/appcast/.versions.json";
    }

    void refusesWhatIsNotInTheFolder() {
        QFETCH(QString, path);
        const auto reply = m_user->get(path.toStdString());
        QCOMPARE(reply.status, 404);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "file_not_found");
    }
};

QTEST_GUILESS_MAIN(AppcastTest)
#include "tst_appcast.moc"
