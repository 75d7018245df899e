#include "core/service_registry.h"
#include "core/transfer_control.h"
#include "presentation/utils/bundle_pdf_download.h"
#include "support/await_task.h"
#include "support/fake_bundle_repository.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray kReport = QByteArrayLiteral("%PDF-1.7\nthe report of Site 7\n%%EOF\n");
const QByteArray kUsersOwn = QByteArrayLiteral("the user's own file");

// Every entry of the folder, hidden ones included, with its contents.
QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return contents;
}
} // namespace

class TestBundlePdfDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        ServiceRegistry::instance().reset();
        m_repository = FakeBundleRepository::install(ServiceRegistry::instance());
        m_repository->reportBytes = kReport;
    }
    void cleanup() {
        m_repository.reset();
        ServiceRegistry::instance().reset();
    }

    void writesTheReportBesideWhatIsThere_data() {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty folder") << "Site 7" << QStringList{} << "Site 7_REPORT.pdf";
        QTest::newRow("name taken") << "Site 7" << QStringList{"Site 7_REPORT.pdf"}
                                    << "Site 7_REPORT (2).pdf";
        QTest::newRow("two taken") << "Site 7" << QStringList{"Site 7_REPORT.pdf", "Site 7_REPORT (2).pdf"}
                                   << "Site 7_REPORT (3).pdf";
        // The server's name never decides where the file goes.
        QTest::newRow("name with a separator") << "..\\Site 7" << QStringList{} << "_Site 7_REPORT.pdf";
        QTest::newRow("hidden name") << ".x" << QStringList{} << "x_REPORT.pdf";
    }
    void writesTheReportBesideWhatIsThere() {
        QFETCH(QString, bundle);
        QFETCH(QStringList, existing);
        QFETCH(QString, written);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QMap<QString, QByteArray> expected;
        for (const QString& name : existing) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kUsersOwn);
            expected.insert(name, kUsersOwn);
        }
        expected.insert(written, kReport);

        auto transfer = std::make_shared<TransferControl>();
        const BundlePdfDownload::Outcome outcome =
            test_support::awaitTask(BundlePdfDownload::run(folder.path(), bundle, transfer));

        QCOMPARE(outcome.error, QString());
        QVERIFY(!outcome.cancelled);
        QCOMPARE(outcome.path, folder.filePath(written));
        QCOMPARE(contentsOf(folder.path()), expected);
        QCOMPARE(m_repository->pdfTransfers, QList<std::shared_ptr<TransferControl>>{transfer});
    }

    void leavesTheFolderAsItWasWhenNothingCameBack_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("server refused") << "refused"
                                        << "apiError_bundle_not_found" << false;
        QTest::newRow("cancelled on its way") << "cancel" << QString() << true;
        QTest::newRow("no file arrived") << "no file"
                                         << "something_went_wrong" << false;
        QTest::newRow("folder gone") << "no folder"
                                     << "something_went_wrong" << false;
        // A success status with a page in it, as a captive portal or a proxy sends.
        QTest::newRow("not a PDF") << "page"
                                   << "something_went_wrong" << false;
    }
    void leavesTheFolderAsItWasWhenNothingCameBack() {
        QFETCH(QString, how);
        QFETCH(QString, error);
        QFETCH(bool, cancelled);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString target = folder.path();
        auto transfer = std::make_shared<TransferControl>();
        if (how == QLatin1String("refused"))
            m_repository->failing << QStringLiteral("downloadBundlePdf");
        else if (how == QLatin1String("cancel"))
            m_repository->gate.shut();
        else if (how == QLatin1String("no file"))
            m_repository->reportBytes.reset();
        else if (how == QLatin1String("page"))
            m_repository->reportBytes = QByteArrayLiteral("<html><body>Sign in to the hotel network</body></html>");
        else
            target = folder.filePath(QStringLiteral("missing"));

        auto outcome = std::make_shared<test_support::TaskOutcome<BundlePdfDownload::Outcome>>();
        test_support::runTaskInto(BundlePdfDownload::run(target, QStringLiteral("Site 7"), transfer),
                                  outcome);
        if (how == QLatin1String("cancel")) {
            QTRY_COMPARE(m_repository->pdfTransfers.size(), 1);
            QVERIFY(!outcome->done);
            transfer->cancel();
        }
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        QCOMPARE(outcome->value->path, QString());
        QCOMPARE(outcome->value->error, error);
        QCOMPARE(outcome->value->cancelled, cancelled);
        QVERIFY2(contentsOf(folder.path()).isEmpty(),
                 qPrintable(contentsOf(folder.path()).keys().join(u',')));
    }

private:
    std::shared_ptr<FakeBundleRepository> m_repository;
};

QTEST_GUILESS_MAIN(TestBundlePdfDownload)
#include "tst_bundle_pdf_download.moc"
