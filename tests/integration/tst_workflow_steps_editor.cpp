#include "core/service_registry.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/workflow/usecases/get_workflow_use_case.h"
#include "domain/modules/workflow/usecases/set_description_workflow_use_case.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/question_dialog.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/image_painter.h"
#include "presentation/views/annotation/paint_info.h"
#include "presentation/views/workflows/add_step_widget.h"
#include "presentation/views/workflows/picture_top_widgets_row.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_pictures_page.h"
#include "presentation/views/workflows/workflow_step_row_widget.h"
#include "presentation/views/workflows/workflow_steps_list_widget.h"
#include "support/await_task.h"
#include "support/fake_workflow_repository.h"
#include "support/reference_server.h"
#include "support/sign_in_client.h"
#include "support/top_dialog_content.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

using test_support::awaitTask;

namespace {
constexpr int kServerWait = 20000;
// The server takes pictures up to this many pixels, so a larger one is refused.
constexpr int kMaxPixels = 64 * 64;
const annotation::PaintInfo kRectangle{
    annotation::PaintMode::rect, QColor(0xFFF44336), 6.0, {QPointF(4, 4), QPointF(30, 20)}, {}};

QByteArray encoded(QSize size, const QColor& color, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The child side of the kill test: a steps editor over an in-memory repository that holds the
// same workflow and step; it types a title, says so once the draft is on disk and then waits
// to be killed.
int writeDraftAndWait(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString workflow = QString::fromUtf8(argv[2]);
    const QString stepName = QString::fromUtf8(argv[3]);
    const QString folder = QString::fromUtf8(argv[4]);
    const QString title = QString::fromUtf8(argv[5]);
    std::shared_ptr<FakeWorkflowRepository> repo =
        FakeWorkflowRepository::install(ServiceRegistry::instance());
    WorkflowPictureEntity step;
    step.name = stepName;
    step.imageUrl = QStringLiteral("http://127.0.0.1:9/") + stepName; // never fetched: no loader here
    repo->steps.insert(workflow, {step});
    WorkflowController workflows(WorkflowType::uncompleted, ServiceRegistry::instance());
    auto store = std::make_shared<WorkflowStepDraftStore>(folder);
    WorkflowPicturesPage page(workflows, workflow, WorkflowType::uncompleted, nullptr, store);
    page.show();
    if (!QTest::qWaitFor([&] { return workflows.selectedPictureName == stepName; }, 5000))
        return 2;
    page.titleController()->setText(title);
    page.descriptionController()->setText(title + QStringLiteral(", beschrieben"));
    if (!QTest::qWaitFor([&] { return QFile::exists(store->pathFor(workflow, stepName)); }, 5000))
        return 3;
    std::cout << "written" << std::endl;
    return app.exec();
}
} // namespace

// The steps editor against the reference server: what a save puts on the server, adding and
// moving steps, a refused upload, and a draft that outlives a killed program.
class TestWorkflowStepsEditor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<SignInClient> client;
    std::unique_ptr<WorkflowController> workflows;
    std::unique_ptr<QTemporaryDir> drafts;
    QPointer<WorkflowPicturesPage> page;
    int workflowCount = 0;

    static ServiceRegistry& services() { return ServiceRegistry::instance(); }

    // A new workflow on the server with a step for every file (name → bytes), each titled
    // after its name.
    QString seedWorkflow(const QList<std::pair<QString, QByteArray>>& steps) {
        const QString name = QStringLiteral("ARBEITSABLAUFEditor %1").arg(++workflowCount);
        QTemporaryDir dir;
        QStringList paths;
        for (const auto& [file, bytes] : steps)
            paths << writeFile(dir.filePath(QStringLiteral("%1").arg(paths.size())), bytes);
        BundleModel bundle;
        bundle.name = name;
        for (int i = 0; i < steps.size(); ++i)
            bundle.files << FileModel{paths.at(i), steps.at(i).first};
        if (!awaitTask(services().get<SaveBundleUseCase>()->call(bundle), kServerWait).isValue())
            return {};
        for (const auto& [file, bytes] : steps) {
            SetDescriptionWorkflowsParams params{QStringLiteral("about ") + file, name, file,
                                                 QStringLiteral("Title ") + file};
            if (!awaitTask(services().get<SetDescriptionWorkflowUseCase>()->call(params), kServerWait)
                     .isValue())
                return {};
        }
        return name;
    }
    QList<WorkflowPictureEntity> serverSteps(const QString& workflow) {
        const auto result = awaitTask(services().get<GetWorkflowUseCase>()->call(workflow), kServerWait);
        return result.isValue() ? result.value() : QList<WorkflowPictureEntity>{};
    }
    static QStringList namesOf(const QList<WorkflowPictureEntity>& steps) {
        QStringList names;
        for (const WorkflowPictureEntity& step : steps)
            names << step.name;
        return names;
    }
    QByteArray serverBytes(const WorkflowPictureEntity& step) {
        const auto fetched =
            awaitTask(services().get<AuthorizedImageLoader>()->fetchOriginal(step.imageUrl), kServerWait);
        return fetched.bytes;
    }
    void openEditor(const QString& workflow, bool waitForPicture = true) {
        page = new WorkflowPicturesPage(*workflows, workflow, WorkflowType::uncompleted, nullptr,
                                        std::make_shared<WorkflowStepDraftStore>(drafts->path()));
        AppDialogs::openWindowPopUp(page, {.contentPadding = 0, .title = QStringLiteral("Editor")});
        QVERIFY(QTest::qWaitFor([&] { return page && !page->steps().isEmpty(); }, kServerWait));
        if (waitForPicture)
            QVERIFY(QTest::qWaitFor([&] { return page && page->painter() && page->painter()->isLoaded(); },
                                    kServerWait));
    }
    // Adds a new step from a picked file named `fileName`, titled "Neu", and saves it; the
    // warning shown, if any.
    QString addStepAndSave(const QString& fileName, const QByteArray& bytes) {
        QTemporaryDir dir;
        const QString file = writeFile(dir.filePath(fileName), bytes);
        FileUtils::setImagePicker([file](QWidget*) { return QStringList{file}; });
        click(page->addStepWidget()->addButton());
        if (!QTest::qWaitFor([&] { return page->topRow()->pickButton()->isVisible(); }, kServerWait))
            return QStringLiteral("<no new step>");
        click(page->topRow()->pickButton());
        if (!QTest::qWaitFor([&] { return page->painter() && page->painter()->isLoaded(); }, kServerWait))
            return QStringLiteral("<picture not shown>");
        page->titleController()->setText(QStringLiteral("Neu"));
        page->descriptionController()->setText(QStringLiteral("Neuer Schritt"));
        return saveAndWait();
    }
    // Saves and waits until the save is over; the warning shown, if any.
    QString saveAndWait() {
        click(page->saveButton());
        if (!QTest::qWaitFor([&] { return page && !page->isSaving(); }, kServerWait))
            return QStringLiteral("<save did not end>");
        QTest::qWait(50);
        return client->warning();
    }

private Q_SLOTS:
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        server = std::make_unique<ReferenceServer>(QList<ReferenceServer::Account>{
            {QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")}});
        const QString data = server->dataDir() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(!writeFile(data + QStringLiteral("/settings.json"),
                           QStringLiteral("{\"max_image_pixels\": %1}\n").arg(kMaxPixels).toUtf8())
                     .isEmpty());
        QVERIFY2(server->start(240000), qPrintable(server->errorString()));
        client = std::make_unique<SignInClient>(*server);
        QVERIFY(client->start());
        client->typeCredentials(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QVERIFY(QTest::qWaitFor([&] { return client->homePage() != nullptr; }, kServerWait));
    }
    void cleanupTestCase() {
        client.reset();
        server.reset();
    }
    void init() {
        workflows = std::make_unique<WorkflowController>(WorkflowType::uncompleted, services());
        drafts = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        while (!AppDialogs::openDialogs().isEmpty())
            AppDialogs::openDialogs().last()->finish();
        QTRY_VERIFY(!page);
        FileUtils::setImagePicker({});
        workflows.reset();
        drafts.reset();
    }

    // Only the texts changed: the picture goes back byte for byte and replaces the step's own,
    // also under a name no local file may have.
    void savingTextsKeepsTheOriginalBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "schritt.jpg";
        QTest::newRow("characters no file may have") << "a:b?.jpg";
    }
    void savingTextsKeepsTheOriginalBytes() {
        QFETCH(QString, name);
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{name, original}, {QStringLiteral("other.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        QCOMPARE(namesOf(serverSteps(workflow)), (QStringList{name, QStringLiteral("other.jpg")}));
        openEditor(workflow);
        QCOMPARE(page->titleController()->text(), QStringLiteral("Title ") + name);
        page->titleController()->setText(QStringLiteral("Neuer Titel"));
        page->descriptionController()->setText(QStringLiteral("Neue Beschreibung"));
        const QString warning = saveAndWait();
        QVERIFY2(warning.isEmpty(), qPrintable(warning));

        const QList<WorkflowPictureEntity> steps = serverSteps(workflow);
        QCOMPARE(namesOf(steps), (QStringList{name, QStringLiteral("other.jpg")}));
        QCOMPARE(steps.first().title, std::optional<QString>(QStringLiteral("Neuer Titel")));
        QCOMPARE(steps.first().description, std::optional<QString>(QStringLiteral("Neue Beschreibung")));
        QCOMPARE(serverBytes(steps.first()), original);
    }

    // Something drawn: a full-size PNG with the drawing replaces the picture.
    void savingADrawingSendsAPng() {
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{QStringLiteral("foto.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        openEditor(workflow);
        page->painter()->controller().addPaintInfo(kRectangle);
        const QString warning = saveAndWait();
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        const QList<WorkflowPictureEntity> steps = serverSteps(workflow);
        QCOMPARE(namesOf(steps), QStringList{QStringLiteral("foto.jpg")});
        const QByteArray stored = serverBytes(steps.first());
        QVERIFY(stored.startsWith("\x89PNG"));
        const QImage image = QImage::fromData(stored);
        QCOMPARE(image.size(), QSize(40, 30));
        QCOMPARE(image.pixelColor(17, 4), QColor(0xFFF44336));
        QVERIFY(!page->hasUnsavedChanges());
    }

    // A new step from a picked file: uploaded under the file's name, described, put first.
    void aStepAddedFromAFileIsUploadedDescribedAndPutFirst() {
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{QStringLiteral("alt.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        openEditor(workflow);
        const QByteArray added = encoded(QSize(32, 32), Qt::yellow, "PNG");
        const QString warning = addStepAndSave(QStringLiteral("neu.png"), added);
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        const QList<WorkflowPictureEntity> steps = serverSteps(workflow);
        QCOMPARE(namesOf(steps), (QStringList{QStringLiteral("neu.png"), QStringLiteral("alt.jpg")}));
        QCOMPARE(steps.first().title, std::optional<QString>(QStringLiteral("Neu")));
        QCOMPARE(serverBytes(steps.first()), added);
        // The editor goes on with the saved step.
        QCOMPARE(workflows->selectedPictureName, QStringLiteral("neu.png"));
        QVERIFY(page->addedFiles().isEmpty());
    }

    // A new step from a file named like a step of the workflow (a phone's IMG_0001.jpg) is a
    // step of its own on the server: the other step keeps its picture, texts and place.
    void aNewStepNamedLikeAnotherStaysAStepOfItsOwn() {
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{QStringLiteral("IMG_0001.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        openEditor(workflow);
        const QByteArray added = encoded(QSize(32, 32), Qt::yellow, "JPEG");
        const QString warning = addStepAndSave(QStringLiteral("IMG_0001.jpg"), added);
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        const QList<WorkflowPictureEntity> steps = serverSteps(workflow);
        QCOMPARE(namesOf(steps), (QStringList{QStringLiteral("IMG_0001 (2).jpg"), QStringLiteral("IMG_0001.jpg")}));
        QCOMPARE(steps.first().title, std::optional<QString>(QStringLiteral("Neu")));
        QCOMPARE(steps.last().title, std::optional<QString>(QStringLiteral("Title IMG_0001.jpg")));
        QCOMPARE(serverBytes(steps.last()), original);
        QCOMPARE(workflows->selectedPictureName, QStringLiteral("IMG_0001 (2).jpg"));
    }

    // After a move the moved step is the selected one, so the next save writes that step.
    void afterAMoveTheMovedStepIsTheOneSaved() {
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{QStringLiteral("a.jpg"), original},
                                               {QStringLiteral("b.jpg"), original},
                                               {QStringLiteral("c.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        openEditor(workflow);
        WorkflowStepRowWidget* target = page->stepsList()->row(0);
        std::unique_ptr<QMimeData> mime(WorkflowStepRowWidget::mimeFor(2));
        QDragEnterEvent enter(target->rect().center(), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(target->rect().center()), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QVERIFY(QTest::qWaitFor([&] { return workflows->selectedPictureName == QStringLiteral("c.jpg"); },
                                kServerWait));
        QCOMPARE(workflows->selectedSteps, (QMap<int, bool>{{0, true}}));
        QCOMPARE(page->titleController()->text(), QStringLiteral("Title c.jpg"));
        QVERIFY(QTest::qWaitFor([&] { return page->painter() && page->painter()->isLoaded(); }, kServerWait));
        page->titleController()->setText(QStringLiteral("C bewegt"));
        const QString warning = saveAndWait();
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        const QList<WorkflowPictureEntity> steps = serverSteps(workflow);
        QCOMPARE(namesOf(steps),
                 (QStringList{QStringLiteral("c.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        QCOMPARE(steps.at(0).title, std::optional<QString>(QStringLiteral("C bewegt")));
        QCOMPARE(steps.at(1).title, std::optional<QString>(QStringLiteral("Title a.jpg")));
        QCOMPARE(steps.at(2).title, std::optional<QString>(QStringLiteral("Title b.jpg")));
    }

    // The server refuses the picture: its reason is shown and nothing else is sent.
    void aRefusedUploadStopsTheSave() {
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{QStringLiteral("a.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        openEditor(workflow);
        QTemporaryDir dir;
        const QString file =
            writeFile(dir.filePath(QStringLiteral("gross.png")), encoded(QSize(100, 100), Qt::red, "PNG"));
        FileUtils::setImagePicker([file](QWidget*) { return QStringList{file}; });
        click(page->addStepWidget()->addButton());
        QTRY_VERIFY_WITH_TIMEOUT(page->topRow()->pickButton()->isVisible(), kServerWait);
        click(page->topRow()->pickButton());
        QVERIFY(QTest::qWaitFor([&] { return page->painter() && page->painter()->isLoaded(); }, kServerWait));
        page->titleController()->setText(QStringLiteral("Zu gross"));
        page->descriptionController()->setText(QStringLiteral("d"));
        const QString warning = saveAndWait();
        QCOMPARE(warning, translate("apiError_image_too_large"));
        const QList<WorkflowPictureEntity> steps = serverSteps(workflow);
        QCOMPARE(namesOf(steps), QStringList{QStringLiteral("a.jpg")});
        QCOMPARE(steps.first().title, std::optional<QString>(QStringLiteral("Title a.jpg")));
        // What the user typed stays.
        QCOMPARE(page->titleController()->text(), QStringLiteral("Zu gross"));
        QCOMPARE(page->addedFiles(), QStringList{file});
    }

    // A program killed while editing leaves its draft; the next editor on that step offers it.
    void aKilledProgramsDraftIsOfferedBack() {
        const QByteArray original = encoded(QSize(40, 30), QColor(30, 120, 200), "JPEG");
        const QString workflow = seedWorkflow({{QStringLiteral("a.jpg"), original}});
        QVERIFY(!workflow.isEmpty());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--write-draft-and-wait"), workflow, QStringLiteral("a.jpg"),
                     drafts->path(), QStringLiteral("Vor dem Absturz")});
        QVERIFY(child.waitForStarted(kServerWait));
        QVERIFY(
            QTest::qWaitFor([&] { return child.readAllStandardOutput().contains("written"); }, kServerWait));
        child.kill();
        QVERIFY(child.waitForFinished(kServerWait));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        openEditor(workflow, false);
        QVERIFY(QTest::qWaitFor([] { return test_support::topDialogContent<QuestionDialog>() != nullptr; },
                                kServerWait));
        click(test_support::topDialogContent<QuestionDialog>()->yesButton());
        QVERIFY(QTest::qWaitFor(
            [&] { return page->titleController()->text() == QStringLiteral("Vor dem Absturz"); },
            kServerWait));
        QCOMPARE(page->descriptionController()->text(), QStringLiteral("Vor dem Absturz, beschrieben"));
        QVERIFY(page->hasUnsavedChanges());
        const QString warning = saveAndWait();
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        QCOMPARE(serverSteps(workflow).first().title,
                 std::optional<QString>(QStringLiteral("Vor dem Absturz")));
        QVERIFY(!QFile::exists(
            WorkflowStepDraftStore(drafts->path()).pathFor(workflow, QStringLiteral("a.jpg"))));
    }
};

int main(int argc, char** argv) {
    if (argc == 6 && qstrcmp(argv[1], "--write-draft-and-wait") == 0)
        return writeDraftAndWait(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWorkflowStepsEditor test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workflow_steps_editor.moc"
