#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "support/tile_grid_probe.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "presentation/views/workflows/workflow_bundles_page.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_pictures_page.h"
#include "presentation/views/workflows/workflow_names.h"
#include "presentation/views/workflows/workflows_list_widget.h"
#include "support/reference_server.h"
#include "support/sign_in_client.h"
#include "support/top_dialog_content.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>

namespace {
constexpr int kServerWait = 20000;
} // namespace

// The workflows section of the workspace against the reference server with its demo data:
// which kind each role sees, opening a workflow and renaming it from the window's title.
class TestWorkflowsWorkspace : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<SignInClient> client;

    WorkflowBundlesPage* openWorkflows(const QString& username, const QString& password) {
        client->typeCredentials(username, password);
        if (!QTest::qWaitFor([&] { return client->homePage() != nullptr; }, kServerWait))
            return nullptr;
        client->homePage()->selectChild(HomeSections::pictures, HomeSections::workflows);
        return shownPage();
    }
    WorkflowBundlesPage* shownPage() const {
        HomePage* home = client->homePage();
        return home ? qobject_cast<WorkflowBundlesPage*>(home->currentPage()) : nullptr;
    }
    // Waits for the first page, then checks every workflow listed is of `kind` and shown
    // without the prefix.
    void verifyListed(WorkflowBundlesPage* page, WorkflowType kind) {
        QVERIFY(page);
        QCOMPARE(page->workflowType(), kind);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->infinitePagination().items.get().isEmpty(), kServerWait);
        for (const WorkflowEntity& workflow : page->controller()->infinitePagination().items.get())
            QCOMPARE(workflow.type, kind);
        const QStringList names = test_support::tileTexts(page->list());
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QVERIFY2(!name.contains(WorkflowNames::prefix), qPrintable(name));
    }

private Q_SLOTS:
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        server = std::make_unique<ReferenceServer>(
            QList<ReferenceServer::Account>{
                {QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")},
                {QStringLiteral("chef"), QStringLiteral("ADMIN"), QStringLiteral("chef-pass-1")}},
            QStringList{QStringLiteral("--demo")});
        QVERIFY2(server->start(240000), qPrintable(server->errorString()));
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        client = std::make_unique<SignInClient>(*server);
        QVERIFY(client->start());
    }
    void cleanup() {
        while (!AppDialogs::openDialogs().isEmpty())
            AppDialogs::openDialogs().last()->finish();
        // While the program's settings are still there to take it.
        Localization::instance().setLanguage(QStringLiteral("en"));
        client.reset();
    }

    void eachRoleSeesItsKindAlsoAfterALanguageChange_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<WorkflowType>("kind");
        QTest::newRow("administrator: the completed") << "chef" << "chef-pass-1" << WorkflowType::completed;
        QTest::newRow("supervisor: the uncompleted") << "boss" << "boss-pass-1" << WorkflowType::uncompleted;
    }
    void eachRoleSeesItsKindAlsoAfterALanguageChange() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(WorkflowType, kind);
        WorkflowBundlesPage* page = openWorkflows(username, password);
        verifyListed(page, kind);

        // The sections are rebuilt in the new language; the workflows section keeps its kind.
        Localization::instance().setLanguage(QStringLiteral("de"));
        ControllerRegistry::instance().get<LanguageController>().updateListsOnChangingLanguage();
        client->homePage()->selectSection(HomeSections::users);
        client->homePage()->selectChild(HomeSections::pictures, HomeSections::workflows);
        verifyListed(shownPage(), kind);
    }

    void openingAWorkflowShowsItsStepsAndTheTitleRenamesIt() {
        WorkflowBundlesPage* page = openWorkflows(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!test_support::tileTexts(page->list()).isEmpty(), kServerWait);
        const WorkflowEntity first = page->controller()->infinitePagination().items.get().first();
        QCOMPARE(test_support::tileTexts(page->list()).first(), WorkflowNames::displayName(first.name));
        page->list()->setFocus();
        page->list()->setCurrentIndex(test_support::tileOfKey(page->list(), first.id));
        QTest::keyClick(page->list(), Qt::Key_Return);
        auto* editor = test_support::topDialogContent<WorkflowPicturesPage>();
        QVERIFY(editor);
        QCOMPARE(editor->bundleName(), first.name);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->steps().isEmpty(), kServerWait);

        // The server takes only prefixed names; the typed name gets the prefix.
        const QString typed = WorkflowNames::displayName(first.name) + QStringLiteral(" (neu)");
        auto* frame = qobject_cast<WindowWidget*>(AppDialogs::openDialogs().last()->content());
        QVERIFY(frame && frame->tab() && frame->tab()->nameField());
        frame->tab()->startEditing();
        QLineEdit* line = frame->tab()->nameField()->lineEdit();
        line->selectAll();
        line->insert(typed); // the demo names hold letters the test keyboard cannot type
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(editor->bundleName(), WorkflowNames::serverName(typed), kServerWait);
        QVERIFY2(client->warning().isEmpty(), qPrintable(client->warning()));
        auto listed = [&] {
            for (const WorkflowEntity& workflow : page->controller()->infinitePagination().items.get())
                if (workflow.name == WorkflowNames::serverName(typed))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), kServerWait);
        // The window goes on with the new name: its steps come from the renamed folder.
        QTRY_VERIFY_WITH_TIMEOUT(page->controller()->workflowPictures.get().contains(WorkflowNames::serverName(typed)),
                                 kServerWait);
    }
};

QTEST_MAIN(TestWorkflowsWorkspace)
#include "tst_workflows_workspace.moc"
