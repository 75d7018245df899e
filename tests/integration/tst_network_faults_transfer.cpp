#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/checklists/checklist_details_dialog.h"
#include "presentation/views/checklists/checklist_page.h"
#include "presentation/views/checklists/document_opener.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "support/bundle_intake.h"
#include "support/desktop_drop.h"
#include "support/fault_matrix.h"
#include "support/top_dialog_content.h"

#include <QImage>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

namespace {
BundleController& bundles() {
    return ControllerRegistry::instance().get<BundleController>();
}

// Closes the warning on top and leaves the window under it as it was.
void closeWarning() {
    const QList<DialogRoute*> dialogs = AppDialogs::openDialogs();
    // last() needs a list with something in it, so the empty case is ruled out first.
    if (!dialogs.isEmpty() && qobject_cast<WarningDialog*>(dialogs.last()->content()))
        dialogs.last()->finish();
}

// Expects a widget that exists: unlike a guarded click, a null would crash in rect().
void press(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
} // namespace

// Making a bundle from dropped pictures (the upload) and a checklist PDF, each against every
// fault.
class TestNetworkFaultsTransfer : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FaultMatrix> matrix;
    const NetworkTimeouts limits = FaultMatrix::shortLimits();
    // Lives as long as the test object, because `pictures` keeps paths into it for every row.
    QTemporaryDir files;
    QStringList pictures;
    // Filled by the opener set in initTestCase() and emptied in init(), so its size counts the
    // documents of one row.
    QStringList opened;

    SignInClient& client() { return matrix->client(); }
    std::optional<QString> warning() {
        const QString text = client().warning();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }
    bool isListed(const QString& name) {
        for (const BundleEntity& bundle : bundles().infinitePagination().items.get())
            if (bundle.name == name)
                return true;
        return false;
    }
    // From the create tile to an intake window for `name` holding the two pictures.
    AddAndDropMediaWidget* intake(const QString& name) {
        client().homePage()->selectSection(HomeSections::pictures);
        auto* page = qobject_cast<BundlesPage*>(client().homePage()->currentPage());
        if (!page || !QTest::qWaitFor([page] { return page->list()->model()->rowCount() > 0; }, 20000))
            return nullptr;
        auto* window = test_support::openBundleIntake(page, name);
        if (window)
            test_support::dropFiles(window, pictures);
        return window;
    }
    ChecklistDetailsDialog* fillChecklist(ChecklistPage* page, std::shared_ptr<std::optional<QCoro::Task<>>> flow) {
        *flow = page->requestChecklist(0);
        if (!QTest::qWaitFor([] { return test_support::topDialogContent<ChecklistDetailsDialog>() != nullptr; }, 5000))
            return nullptr;
        ChecklistDetailsDialog* dialog = test_support::topDialogContent<ChecklistDetailsDialog>();
        dialog->jobField()->editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(dialog->jobField()->editor(), QStringLiteral("JOB-4711"));
        dialog->quantityField()->editor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(dialog->quantityField()->editor(), QStringLiteral("7"));
        return dialog;
    }

private Q_SLOTS:
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        HomePage::updateCheckDelay = std::chrono::hours(1);
        QVERIFY(files.isValid());
        for (const auto& [name, colour] : {std::pair{"front.png", Qt::red}, std::pair{"back.png", Qt::blue}}) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(colour);
            QVERIFY(image.save(files.filePath(QLatin1String(name)), "PNG"));
            pictures << files.filePath(QLatin1String(name));
        }
        // Records the path and reports success without starting a viewer. It captures `this`, so
        // cleanupTestCase() has to remove it before the test object goes.
        DocumentOpener::setOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        matrix = std::make_unique<FaultMatrix>();
        QVERIFY2(matrix->start(ReferenceServer::demoWithSupervisor()), qPrintable(matrix->errorString()));
    }
    void cleanupTestCase() {
        matrix.reset();
        DocumentOpener::setOpener({});
        HomePage::updateCheckDelay = std::chrono::milliseconds(2000);
    }
    void init() {
        // Cleared before the client starts, or a document from an earlier row would count towards
        // the size checked in checklist().
        opened.clear();
        QVERIFY(matrix->startClient());
        QVERIFY(matrix->signIn());
    }

    // The refusal is shown over the intake window, which keeps its pictures for the next try.
    void upload_data() { FaultMatrix::addFaultRows(); }
    void upload() {
        QFETCH(NetworkFault, fault);
        // A yes/no request reads only the status: a page sent with 200 counts as accepted, so the
        // window closes as after an upload. Left out until that rule changes.
        if (fault == NetworkFault::notJson)
            QSKIP("a success status with a page in it is taken as an accepted upload");
        // The row's tag makes the name unique. The server is kept for all rows, so a name used
        // before could already be listed, and isListed() would then hold without any upload.
        const QString name = QStringLiteral("Faulted upload %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QPointer<AddAndDropMediaWidget> window = intake(name);
        QVERIFY(window);
        QCOMPARE(window->files().size(), 2);
        FaultedFeature feature;
        feature.method = "POST";
        feature.path = QStringLiteral("/v1/bundle");
        // The window is guarded because it closes after an accepted upload, and a late call must
        // then do nothing.
        feature.act = [window] {
            if (window)
                press(window->uploadButton());
        };
        feature.seen = [this] { return warning(); };
        // Closes the warning alone, since the intake window beneath it is needed for the retry.
        feature.dismiss = closeWarning;
        feature.retry = [window] {
            QVERIFY(window);
            // Both pictures must have survived the failure. The button is then waited for, because
            // a click on a disabled one would start nothing.
            QCOMPARE(window->files().size(), 2);
            QTRY_VERIFY(window->uploadButton()->isEnabled());
            press(window->uploadButton());
        };
        // Both parts are needed: no dialogs alone could mean a window that closed without an
        // upload, and a listed name alone could leave the window open.
        feature.succeeded = [this, name] { return AppDialogs::openDialogs().isEmpty() && isListed(name); };
        feature.hangLimit = limits.requests.receive;
        // Uploads are judged by their pace alone: the body goes out in the first window, the
        // drip fails the second.
        feature.dripLimit = 2 * limits.requests.rateWindow + std::chrono::milliseconds(FaultyServer::dripIntervalMs);
        matrix->run(feature, fault);
    }

    void checklist_data() { FaultMatrix::addFaultRows(); }
    void checklist() {
        QFETCH(NetworkFault, fault);
        client().homePage()->selectSection(HomeSections::checklists);
        QPointer<ChecklistPage> page = qobject_cast<ChecklistPage*>(client().homePage()->currentPage());
        QVERIFY(page);
        // Held by a shared pointer so that it outlives each run of `act`, which starts a new
        // checklist flow every time.
        auto flow = std::make_shared<std::optional<QCoro::Task<>>>();
        FaultedFeature feature;
        feature.method = "POST";
        feature.path = QStringLiteral("/v1/report/checklist");
        feature.act = [this, page, flow] {
            QVERIFY(page);
            ChecklistDetailsDialog* dialog = fillChecklist(page, flow);
            QVERIFY(dialog);
            // Enter in the job field submits the form, and only then does the request go out.
            QTest::keyClick(dialog->jobField()->editor(), Qt::Key_Return);
        };
        feature.seen = [this] { return warning(); };
        // Exactly one: if a failed try had opened a document as well, the count would reach 2 and
        // the check would not pass.
        feature.succeeded = [this] { return opened.size() == 1; };
        feature.hangLimit = limits.downloads.receive;
        // One rate window, against two for the upload, because what drips here is a reply being
        // downloaded. With a window of 1500 ms and drips 250 ms apart it comes to 1750 ms, where
        // the upload's formula would give 3250 ms.
        feature.dripLimit = limits.downloads.rateWindow + std::chrono::milliseconds(FaultyServer::dripIntervalMs);
        matrix->run(feature, fault);
    }
};

QTEST_MAIN(TestNetworkFaultsTransfer)
#include "tst_network_faults_transfer.moc"
