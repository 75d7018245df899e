#include "presentation/localization/localization.h"
#include "support/app_test_world.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_step_save_flow.h"
#include "support/await_task.h"
#include "support/fake_workflow_repository.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using app_test::World;
using test_support::awaitTask;
using Outcome = WorkflowStepSaveFlow::Outcome;

Q_DECLARE_METATYPE(WorkflowStepSaveFlow::Outcome)

namespace {
const QString kWorkflow = QStringLiteral("ARBEITSABLAUFMontage");

QByteArray pngBytes() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// The save pipeline of one step, without widgets: what reaches the server in which order,
// under which names, and where it stops.
class TestWorkflowStepSaveFlow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeWorkflowRepository> repo;
    std::unique_ptr<WorkflowController> workflows;

    WorkflowStepSaveFlow::Result run(const WorkflowStepSaveFlow::Input& input) {
        return awaitTask(WorkflowStepSaveFlow::run(workflows.get(), input), 5000);
    }
    QStringList workflowCallsAfterListing() const {
        QStringList calls;
        for (const QString& call : repo->calls)
            if (!call.startsWith(QStringLiteral("getAllWorkflows")))
                calls << call;
        return calls;
    }
    static WorkflowStepSaveFlow::Input serverStep(const QString& name) {
        WorkflowStepSaveFlow::Input input;
        input.bundleName = kWorkflow;
        input.selectedPictureName = name;
        input.selectedImageUrl = QStringLiteral("http://pictures.test/") + name;
        input.title = QStringLiteral("Schrauben");
        input.description = QStringLiteral("Alle vier anziehen");
        input.picture = pngBytes();
        return input;
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ServiceRegistry::instance().reset();
        repo = FakeWorkflowRepository::install(ServiceRegistry::instance());
        workflows =
            std::make_unique<WorkflowController>(WorkflowType::uncompleted, ServiceRegistry::instance());
        QTRY_VERIFY_WITH_TIMEOUT(!workflows->infinitePagination().isLoading.get(), 5000);
        repo->calls.clear();
    }
    void cleanup() {
        workflows.reset();
        repo.reset();
        env.reset();
    }

    // A picture name that cannot be a local file name still names the part sent, so the step's
    // picture is replaced and its texts found; the local copy lives in a private folder under a
    // safe name and is gone once the upload is over.
    void thePictureIsSentUnderTheStepsOwnName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "schritt 1.jpg";
        QTest::newRow("characters no file may have") << "a:b?.jpg";
        QTest::newRow("a folder climb") << "../../etc/passwd.png";
    }
    void thePictureIsSentUnderTheStepsOwnName() {
        QFETCH(QString, name);
        repo->bundles->gate.shut();
        WorkflowStepSaveFlow::Input input = serverStep(name);
        auto task = WorkflowStepSaveFlow::run(workflows.get(), input);
        QTRY_VERIFY_WITH_TIMEOUT(!repo->bundles->uploads.isEmpty(), 5000);
        const FileModel sent = repo->bundles->uploads.first().files.value(0);
        QCOMPARE(repo->bundles->uploads.first().name, kWorkflow);
        QCOMPARE(repo->bundles->uploads.first().files.size(), 1);
        QCOMPARE(sent.uploadName, name);
        const QFileInfo local(sent.file);
        QVERIFY2(local.absolutePath().startsWith(QDir::tempPath()), qPrintable(sent.file));
        QVERIFY2(!local.fileName().contains(u':') && !local.fileName().contains(u'?') &&
                     !local.fileName().contains(u'/'),
                 qPrintable(local.fileName()));
        QVERIFY(!local.absolutePath().contains(QStringLiteral("..")));
        QFile written(sent.file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), *input.picture);
        written.close();
        repo->bundles->gate.open();
        const WorkflowStepSaveFlow::Result result = awaitTask(std::move(task), 5000);
        QCOMPARE(result.outcome, Outcome::saved);
        QVERIFY(!QFileInfo::exists(sent.file));
        QVERIFY(!QFileInfo::exists(local.absolutePath()));
        QCOMPARE(
            workflowCallsAfterListing(),
            (QStringList{
                QStringLiteral("setDescriptionWorkflows %1 %2 title=Schrauben description=Alle vier anziehen")
                    .arg(kWorkflow, name),
                QStringLiteral("getWorkflow ") + kWorkflow}));
    }

    // Where the save stops, and that nothing after that point reaches the server.
    void theSaveStopsWhereItMust_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("newStep");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("uploads");
        QTest::addColumn<bool>("textsSent");
        QTest::newRow("no title") << "" << false << false << true << "" << Outcome::textsMissing << 0
                                  << false;
        QTest::newRow("new step without a file")
            << "T" << true << false << false << "" << Outcome::noPicture << 0 << false;
        QTest::newRow("new step whose file does not decode")
            << "T" << true << true << false << "" << Outcome::noPicture << 0 << false;
        QTest::newRow("upload refused")
            << "T" << false << false << true << "saveBundle" << Outcome::uploadRefused << 1 << false;
        QTest::newRow("texts refused") << "T" << false << false << true << "setDescriptionWorkflows"
                                       << Outcome::textsRefused << 1 << true;
        QTest::newRow("server picture not shown: texts only")
            << "T" << false << false << false << "" << Outcome::saved << 0 << true;
    }
    void theSaveStopsWhereItMust() {
        QFETCH(QString, title);
        QFETCH(bool, newStep);
        QFETCH(bool, hasFile);
        QFETCH(bool, decodes);
        QFETCH(QString, failing);
        QFETCH(Outcome, outcome);
        QFETCH(int, uploads);
        QFETCH(bool, textsSent);
        repo->bundles->failing << failing;
        repo->failing << failing;
        WorkflowStepSaveFlow::Input input = serverStep(QStringLiteral("a.png"));
        input.title = title;
        if (newStep) {
            input.selectedPictureName.clear();
            input.selectedImageUrl.clear();
        }
        if (hasFile)
            input.addedFiles << QStringLiteral("/tmp/broken.jpg");
        if (!decodes)
            input.picture.reset();
        const WorkflowStepSaveFlow::Result result = run(input);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(repo->bundles->uploads.size(), qsizetype(uploads));
        bool sentTexts = false;
        for (const QString& call : repo->calls)
            sentTexts = sentTexts || call.startsWith(QStringLiteral("setDescriptionWorkflows"));
        QCOMPARE(sentTexts, textsSent);
        if (outcome == Outcome::uploadRefused)
            QCOMPARE(result.message, repo->bundles->failureKey);
        if (outcome == Outcome::textsRefused)
            QCOMPARE(result.message, translate(repo->failureKey));
        if (outcome != Outcome::saved)
            QVERIFY(!repo->calls.contains(QStringLiteral("getWorkflow ") + kWorkflow));
    }

    // A new step is uploaded under its file's name, its texts go to that name, and only then
    // is it put in front; the list behind the window reloads with the kind in force.
    void aNewStepIsUploadedDescribedAndPlaced() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("neu 1.png"));
        WorkflowStepSaveFlow::Input input = serverStep(QString());
        input.selectedPictureName.clear();
        input.selectedImageUrl.clear();
        input.addedFiles = {file, dir.filePath(QStringLiteral("second.png"))};
        workflows->onlyCompleted.set(true);
        const qsizetype listed = repo->listRequests.size();
        const WorkflowStepSaveFlow::Result result = run(input);
        QCOMPARE(result.outcome, Outcome::saved);
        QCOMPARE(result.pictureName, QStringLiteral("neu 1.png"));
        QCOMPARE(repo->bundles->uploads.first().files.value(0).uploadName, QStringLiteral("neu 1.png"));
        QCOMPARE(
            workflowCallsAfterListing(),
            (QStringList{
                QStringLiteral("setDescriptionWorkflows %1 neu 1.png title=Schrauben description=Alle vier "
                               "anziehen")
                    .arg(kWorkflow),
                QStringLiteral("sortWorkflowPictures %1 [neu 1.png]").arg(kWorkflow),
                QStringLiteral("getWorkflow ") + kWorkflow}));
        QTRY_COMPARE_WITH_TIMEOUT(repo->listRequests.size(), listed + 1, 5000);
        QCOMPARE(repo->listRequests.last().type, WorkflowType::completed);
    }

    // The place of a new step is refused after its texts were stored: saved, with the reason.
    void aRefusedPlaceStillCountsAsSaved() {
        repo->failing << QStringLiteral("sortWorkflowPictures");
        WorkflowStepSaveFlow::Input input = serverStep(QString());
        input.selectedPictureName.clear();
        input.selectedImageUrl.clear();
        input.addedFiles = {QStringLiteral("/somewhere/x.png")};
        const WorkflowStepSaveFlow::Result result = run(input);
        QCOMPARE(result.outcome, Outcome::saved);
        QCOMPARE(result.sortMessage, translate(repo->failureKey));
    }
};

QTEST_MAIN(TestWorkflowStepSaveFlow)
#include "tst_workflow_step_save_flow.moc"
