#include "core/service_registry.h"
#include "di/modules/auth_injection_container.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/kit_test_environment.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/snackbar_widget.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/utils/file_utils.h"
#include "support/fake_bundle_repository.h"
#include "support/network_testbed.h"

#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>

using namespace kit_test;

namespace {
const QByteArray kReport = QByteArrayLiteral("%PDF-1.7\nreport\n%%EOF\n");
const QString kPictureUrl = NetworkTestbed::localServer + QStringLiteral("/pictures/7/a.jpg");

PictureEntity onePicture() {
    PictureEntity picture;
    picture.imageUrl = kPictureUrl;
    picture.name = QStringLiteral("a");
    return picture;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The messages of the warning dialogs open now.
QStringList warningsShown() {
    QStringList texts;
    for (DialogRoute* route : AppDialogs::openDialogs())
        if (auto* warning = qobject_cast<WarningDialog*>(route->content()))
            texts << warning->textLabel()->text();
    return texts;
}

QString snackbarShown(QWidget* window) {
    const auto bars = window->findChildren<SnackbarWidget*>();
    for (SnackbarWidget* bar : bars)
        if (bar->isVisible())
            return bar->message();
    return {};
}
} // namespace

class TestFileUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("zelmo.failure=false\nzelmo.network=false\nzelmo.app=false"));
        prepareApplication();
    }
    void init() {
        QVERIFY(m_folder.isValid());
        m_bed = std::make_unique<NetworkTestbed>();
        m_bed->sessions().setToken(QStringLiteral("token-1"));
        ServiceRegistry& registry = ServiceRegistry::instance();
        authInjectionContainer(registry);
        AuthorizedImageLoader::registerLazily(registry);
        m_repository = FakeBundleRepository::install(registry);
        m_repository->reportBytes = kReport;
        m_window = std::make_unique<HostWindow>();
        QVERIFY(m_window->exposed());
        m_caller = new QWidget(m_window.get());
        const QString folder = m_folder.path();
        FileUtils::setFolderPicker([folder](QWidget*) { return folder; });
    }
    void cleanup() {
        FileUtils::setFolderPicker({});
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        m_window.reset();
        m_repository.reset();
        m_bed.reset();
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }

    void nothingIsSentWithoutAFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("callerClosesWhilePicking");
        QTest::newRow("pdf, picker cancelled") << "pdf" << false;
        QTest::newRow("zip, picker cancelled") << "zip" << false;
        QTest::newRow("pdf, screen closed meanwhile") << "pdf" << true;
        QTest::newRow("zip, screen closed meanwhile") << "zip" << true;
    }
    void nothingIsSentWithoutAFolder() {
        QFETCH(QString, kind);
        QFETCH(bool, callerClosesWhilePicking);
        const QString folder = m_folder.path();
        int asked = 0;
        FileUtils::setFolderPicker([&asked, folder, callerClosesWhilePicking](QWidget* parent) {
            ++asked;
            if (!callerClosesWhilePicking)
                return QString();
            delete parent;
            return folder;
        });
        const QList<PictureEntity> pictures{onePicture()};
        const QString written =
            kind == QLatin1String("pdf")
                ? test_support::awaitTask(FileUtils::downloadBundleAsPdf(m_caller, "Site 7"))
                : test_support::awaitTask(FileUtils::downloadBundleAsZip(m_caller, "Site 7", pictures));
        QCOMPARE(written, QString());
        QCOMPARE(asked, 1);
        QCOMPARE(m_repository->calls, QStringList());
        QCOMPARE(m_bed->fake()->requests().size(), 0);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
        QCOMPARE(entriesOf(m_folder.path()), QStringList());
    }

    // A bundle that shows no pictures has nothing to save: no folder is asked for, nothing is
    // written or reported as saved, and the user is told why.
    void anEmptyBundleIsNotSavedAsZip() {
        int asked = 0;
        const QString folder = m_folder.path();
        FileUtils::setFolderPicker([&asked, folder](QWidget*) {
            ++asked;
            return folder;
        });
        const QString written = test_support::awaitTask(FileUtils::downloadBundleAsZip(m_caller, "Site 7", {}));
        QCOMPARE(written, QString());
        QCOMPARE(asked, 0);
        QCOMPARE(warningsShown(), QStringList{translate("no_pictures_to_save")});
        QCOMPARE(entriesOf(m_folder.path()), QStringList());
        QCOMPARE(snackbarShown(m_window.get()), QString());
    }

    void savedFilesAreNamedToTheUser_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("pdf") << "pdf"
                             << "Site 7_REPORT.pdf";
        QTest::newRow("zip") << "zip"
                             << "Site 7.zip";
    }
    void savedFilesAreNamedToTheUser() {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        m_bed->fake()->addReply("GET", QStringLiteral("/pictures/7/a.jpg"),
                                CannedReply::bytes(200, "jpeg bytes"));
        const QList<PictureEntity> pictures{onePicture()};
        const QString written =
            kind == QLatin1String("pdf")
                ? test_support::awaitTask(FileUtils::downloadBundleAsPdf(m_caller, "Site 7"))
                : test_support::awaitTask(FileUtils::downloadBundleAsZip(m_caller, "Site 7", pictures));
        const QString expected = QDir(m_folder.path()).filePath(fileName);
        QCOMPARE(written, expected);
        QCOMPARE(entriesOf(m_folder.path()), QStringList{fileName});
        // The progress panel is gone and the user is told where the file went.
        QVERIFY(AppDialogs::openDialogs().isEmpty());
        QCOMPARE(snackbarShown(m_window.get()),
                 translate("saved_to").arg(QDir::toNativeSeparators(expected)));
    }

    void aFailedReportIsShownAndWritesNothing() {
        m_repository->failing << QStringLiteral("downloadBundlePdf");
        const QString written = test_support::awaitTask(FileUtils::downloadBundleAsPdf(m_caller, "Site 7"));
        QCOMPARE(written, QString());
        QCOMPARE(warningsShown(), QStringList{translateIfKey(m_repository->failureKey)});
        QCOMPARE(AppDialogs::openDialogs().size(), 1); // the warning only, the panel has closed
        QCOMPARE(entriesOf(m_folder.path()), QStringList());
        QCOMPARE(snackbarShown(m_window.get()), QString());
    }

    void cancellingThePanelStopsQuietly() {
        m_repository->gate.shut();
        auto outcome = start(FileUtils::downloadBundleAsPdf(m_caller, QStringLiteral("Site 7")));
        QTRY_VERIFY(topDialog() && qobject_cast<TransferProgressWidget*>(topDialog()->content()));
        auto* panel = qobject_cast<TransferProgressWidget*>(topDialog()->content());
        QCOMPARE(panel->titleLabel()->text(), translate("downloading_pdf"));
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value.value_or(QStringLiteral("<none>")), QString());
        QVERIFY(m_repository->pdfTransfers.value(0) && m_repository->pdfTransfers.value(0)->isCancelled());
        QVERIFY(AppDialogs::openDialogs().isEmpty()); // no warning for what the user stopped
        QCOMPARE(entriesOf(m_folder.path()), QStringList());
    }

    void copyingTellsHowItWent_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("copied");
        QTest::newRow("copied") << 200 << true;
        QTest::newRow("fetch failed") << 404 << false;
    }
    void copyingTellsHowItWent() {
        QFETCH(int, status);
        QFETCH(bool, copied);
        m_bed->fake()->addReply("GET", QStringLiteral("/pictures/7/a.jpg"),
                                CannedReply::bytes(status, "bytes"));
        QCOMPARE(test_support::awaitTask(FileUtils::copyImageToClipboardUsingUrl(kPictureUrl)), copied);
        QCOMPARE(warningsShown(), copied ? QStringList() : QStringList{translate("something_went_wrong")});
        QCOMPARE(snackbarShown(m_window.get()), copied ? translate("copied_to_clipboard") : QString());
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<NetworkTestbed> m_bed;
    std::shared_ptr<FakeBundleRepository> m_repository;
    std::unique_ptr<HostWindow> m_window;
    QPointer<QWidget> m_caller;
};

QTEST_MAIN(TestFileUtils)
#include "tst_file_utils.moc"
