#include "core/service_registry.h"
#include "di/modules/bundle_injection_container.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "support/await_task.h"
#include "support/multipart_body.h"
#include "support/network_testbed.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using test_support::awaitTask;

// The file name an upload tells the server: the one the caller gives, whatever the local file is
// called, else the local file's own name. A work copy under a safe local name thus replaces
// the picture of the given name.
class TestBundleUploadNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thePartCarriesTheGivenName_data() {
        QTest::addColumn<QString>("localName");
        QTest::addColumn<QString>("uploadName");
        QTest::addColumn<QString>("sent");
        QTest::newRow("no name given: the local one") << "a.jpg"
                                                      << ""
                                                      << "a.jpg";
        QTest::newRow("given name wins") << "work.png"
                                         << "Schritt 1.png"
                                         << "Schritt 1.png";
        QTest::newRow("a name no file may have") << "a_b_.jpg"
                                                 << "a:b?.jpg"
                                                 << "a:b?.jpg";
        QTest::newRow("umlauts") << "x.jpg"
                                 << "Prüfung ß.jpg"
                                 << "Prüfung ß.jpg";
    }
    void thePartCarriesTheGivenName() {
        QFETCH(QString, localName);
        QFETCH(QString, uploadName);
        QFETCH(QString, sent);
        NetworkTestbed bed;
        bed.sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        bundleInjectionContainer(ServiceRegistry::instance());
        QTemporaryDir dir;
        QFile file(dir.filePath(localName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PIXELS");
        file.close();
        bed.fake()->addReply("POST", "/v1/bundle", CannedReply::json(201, {{"stored", 1}}));
        BundleModel model{
            QStringLiteral("ARBEITSABLAUFx"), {FileModel{file.fileName(), uploadName}}, std::nullopt};
        QVERIFY(awaitTask(ServiceRegistry::instance().get<SaveBundleUseCase>()->call(model)).isValue());

        QCOMPARE(bed.fake()->requests().size(), 1);
        const RecordedRequest request = bed.fake()->requests().first();
        const auto parts = MultipartBody::parse(request.body, request.header("Content-Type").value_or(""));
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(1).name, QStringLiteral("file"));
        QCOMPARE(parts.at(1).fileName, sent);
        QCOMPARE(parts.at(1).content, QByteArray("PIXELS"));
    }
};

QTEST_GUILESS_MAIN(TestBundleUploadNames)
#include "tst_bundle_upload_names.moc"
