#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/utils/bundle_pdf_download.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "support/fault_matrix.h"
#include "support/top_dialog_content.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
BundleController& bundles() {
    return ControllerRegistry::instance().get<BundleController>();
}

// An empty text becomes nullopt, which a feature's `seen` uses for "no outcome yet". An empty
// string inside the optional would be an outcome of its own: over, with nothing said.
std::optional<QString> warningOf(SignInClient& client) {
    const QString text = client.warning();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}
} // namespace

// A bundle's window, its ZIP and its PDF report, each against every fault; and the cancel of
// both downloads, by mouse and by keyboard.
class TestNetworkFaultsBundle : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FaultMatrix> matrix;
    const NetworkTimeouts limits = FaultMatrix::shortLimits();
    // Made anew in init() and dropped in cleanup(), so a file written by one row cannot satisfy
    // the QFile::exists() check of the next.
    std::unique_ptr<QTemporaryDir> downloads;
    // A copy of the list entry, so it stays usable when the list reloads. Unset until
    // reportsPage() has returned a page.
    BundleEntity bundle;

    SignInClient& client() { return matrix->client(); }

    // Signed in, on the reports, with a small bundle of plain name picked.
    BundlesPage* reportsPage() {
        if (!matrix->signIn())
            return nullptr;
        client().homePage()->selectSection(HomeSections::pictures);
        auto* page = qobject_cast<BundlesPage*>(client().homePage()->currentPage());
        if (!page || !QTest::qWaitFor([] { return !bundles().infinitePagination().items.get().isEmpty(); }, 20000))
            return nullptr;
        static const QRegularExpression plain(QStringLiteral("^[\\p{L}\\p{N}\\p{Pd} _.]+$"));
        QStringList seen;
        for (const BundleEntity& listed : bundles().infinitePagination().items.get()) {
            if (listed.count >= 1 && listed.count <= 12 && plain.match(listed.name).hasMatch()) {
                bundle = listed;
                return page;
            }
            seen << QStringLiteral("%1 (%2)").arg(listed.name).arg(listed.count);
        }
        qWarning().noquote() << "no small bundle of plain name among:" << seen.join(QStringLiteral(", "));
        return nullptr;
    }
    BundlePicturesPage* window() { return test_support::topDialogContent<BundlePicturesPage>(); }
    BundlePicturesPage* openWindow(BundlesPage* page) {
        page->actions()->open(bundle);
        BundlePicturesPage* opened = window();
        if (!opened || !QTest::qWaitFor([&] { return opened->grid()->pictures().size() == bundle.count; }, 20000))
            return nullptr;
        return opened;
    }
    QString zipPath() const { return downloads->filePath(bundle.name + QStringLiteral(".zip")); }
    QString pdfPath() const { return downloads->filePath(BundlePdfDownload::reportFileName(bundle.name)); }

    // A download from the open window into the download folder.
    FaultedFeature download(bool zip) {
        FaultedFeature feature;
        feature.method = "GET";
        feature.path = zip ? QStringLiteral("/v1/file/*") : QStringLiteral("/v1/report/create/*");
        // If the window is destroyed the pointer turns null and `act` does nothing. Called with no
        // window open, it would be null from the start.
        QPointer<BundlePicturesPage> opened = window();
        feature.act = [opened, zip] {
            if (opened)
                zip ? opened->downloadZip() : opened->downloadPdf();
        };
        feature.seen = [this] { return warningOf(client()); };
        // Worked out now and captured by value, so the success check does not depend on later
        // changes to `bundle`.
        const QString written = zip ? zipPath() : pdfPath();
        feature.succeeded = [written] { return QFile::exists(written); };
        feature.hangLimit = limits.downloads.receive;
        // Dripping data keeps the connection busy, so the end expected is that of the pace check:
        // one rate window plus one drip. With a window of 1000 ms and drips 200 ms apart that
        // makes 1200 ms.
        feature.dripLimit = limits.downloads.rateWindow + std::chrono::milliseconds(FaultyServer::dripIntervalMs);
        feature.downloadFolder = downloads->path();
        return feature;
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase() skips every test of the class, but cleanupTestCase() still runs
        // and must cope with a null matrix.
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        // Set before a client starts: an hour keeps the automatic update check from sending
        // requests of its own during a test.
        HomePage::updateCheckDelay = std::chrono::hours(1);
        matrix = std::make_unique<FaultMatrix>();
        QVERIFY2(matrix->start(ReferenceServer::demoWithSupervisor()), qPrintable(matrix->errorString()));
    }
    void cleanupTestCase() {
        matrix.reset();
        HomePage::updateCheckDelay = std::chrono::milliseconds(2000);
    }
    void init() {
        downloads = std::make_unique<QTemporaryDir>();
        QVERIFY(downloads->isValid());
        const QString folder = downloads->path();
        // Answers in place of the folder dialog, which would wait for a user. The lambda holds the
        // path, not the QTemporaryDir.
        FileUtils::setFolderPicker([folder](QWidget*) { return folder; });
        QVERIFY(matrix->startClient());
    }
    void cleanup() {
        // The picker is cleared before its folder is deleted, so it never names a folder that is
        // gone.
        FileUtils::setFolderPicker({});
        downloads.reset();
    }

    // Opening a bundle loads its pictures; a failure keeps what was stored -- nothing, the first
    // time -- and says nothing.
    void bundleWindow_data() { FaultMatrix::addFaultRows(); }
    void bundleWindow() {
        QFETCH(NetworkFault, fault);
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        QPointer<BundlesPage> guarded(page);
        const QString route = QStringLiteral("/v1/bundle/") + bundle.name;
        FaultedFeature feature;
        feature.method = "GET";
        feature.path = route;
        feature.quiet = true;
        feature.act = [this, guarded] {
            if (guarded)
                guarded->actions()->open(bundle);
        };
        feature.seen = [this, route]() -> std::optional<QString> {
            const std::optional<QString> seen = matrix->quietOutcome(route);
            if (seen && seen->isEmpty() && window() && !window()->grid()->pictures().isEmpty())
                return QStringLiteral("tiles shown without their pictures");
            return seen;
        };
        feature.retry = [this, guarded] {
            for (DialogRoute* dialog : AppDialogs::openDialogs())
                dialog->finish();
            if (guarded)
                guarded->actions()->open(bundle);
        };
        feature.succeeded = [this] { return window() && window()->grid()->pictures().size() == bundle.count; };
        feature.dismiss = [] {};
        feature.hangLimit = limits.requests.receive;
        feature.dripLimit = limits.requests.total;
        matrix->run(feature, fault);
    }

    void zipDownload_data() { FaultMatrix::addFaultRows(); }
    // The window is loaded before run() is called, so the fault meets the download and not the
    // opening.
    void zipDownload() {
        QFETCH(NetworkFault, fault);
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        QVERIFY(openWindow(page));
        matrix->run(download(true), fault);
    }

    void pdfDownload_data() { FaultMatrix::addFaultRows(); }
    void pdfDownload() {
        QFETCH(NetworkFault, fault);
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        QVERIFY(openWindow(page));
        matrix->run(download(false), fault);
    }

    // A download that drips is stopped by the user: the panel goes, nothing is said, nothing is
    // left in the folder, and the next try works.
    void cancelledDownload_data() {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("ZIP, cancel clicked") << true << false;
        QTest::newRow("ZIP, Escape") << true << true;
        QTest::newRow("PDF, cancel clicked") << false << false;
        QTest::newRow("PDF, Escape") << false << true;
    }
    void cancelledDownload() {
        QFETCH(bool, zip);
        QFETCH(bool, keyboard);
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        QVERIFY(openWindow(page));
        FaultedFeature feature = download(zip);
        // Copied before `act` is replaced below. The new `act` wraps it, and `retry` uses it bare
        // so that the second download is left to finish.
        const std::function<void()> start = feature.act;
        feature.quiet = true;
        feature.retry = start;
        feature.act = [start, keyboard] {
            start();
            // The user stops it once the panel has been up a moment.
            QTRY_VERIFY(test_support::topDialogContent<TransferProgressWidget>());
            // The panel may be deleted while qWait() handles events, and the QPointer then turns
            // null. QVERIFY2 returns from this lambda alone, with the test already marked as
            // failed.
            const QPointer<TransferProgressWidget> panel = test_support::topDialogContent<TransferProgressWidget>();
            QTest::qWait(300);
            QVERIFY2(panel, "the download ended before the user could stop it");
            if (keyboard)
                QTest::keyClick(panel, Qt::Key_Escape);
            else
                QTest::mouseClick(panel->cancelButton(), Qt::LeftButton, {}, panel->cancelButton()->rect().center());
        };
        // warningOf() would not do here: it turns "no warning" into nullopt, which reads as still
        // waiting. Once the panel has gone, the empty text is the outcome wanted.
        feature.seen = [this]() -> std::optional<QString> {
            if (test_support::topDialogContent<TransferProgressWidget>())
                return std::nullopt;
            return client().warning();
        };
        // The cancel ends it at once, whatever the limits.
        feature.hangLimit = feature.dripLimit = std::chrono::milliseconds(0);
        // A drip keeps the download going long enough for the panel to be seen and stopped.
        matrix->run(feature, NetworkFault::drip);
    }
};

QTEST_MAIN(TestNetworkFaultsBundle)
#include "tst_network_faults_bundle.moc"
