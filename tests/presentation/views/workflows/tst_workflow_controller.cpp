#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/localization/localization.h"
#include "support/app_test_world.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "support/await_task.h"
#include "support/fake_workflow_repository.h"
#include "support/signed_in_user.h"

#include <QTest>

using app_test::World;

// Needed so that the kind can be a table column, which QTest stores as QVariant.
Q_DECLARE_METATYPE(WorkflowType)

namespace {

// Blank, slash and percent sign are there on purpose: a name encoded or cut on its way to the
// repository would no longer match. Expected texts are joined with + rather than arg(), so the
// percent sign is left alone.
const QString kWorkflow = QStringLiteral("ARBEITSABLAUF Pump 1/2 %");

// The user "bo" differs from the signed-in "ana", so a step from the server can be told from one
// added in the test.
WorkflowPictureEntity serverStep(const QString& name) {
    WorkflowPictureEntity step;
    step.name = name;
    step.username = QStringLiteral("bo");
    step.imageUrl = QStringLiteral("/workflow/picture/") + name;
    step.title = QStringLiteral("Title ") + name;
    return step;
}

// Kind and dates keep their defaults, because the tests here look at names and counts and not at
// the grouping by day.
WorkflowEntity workflow(const QString& name) {
    WorkflowEntity entity;
    entity.id = name;
    entity.name = name;
    return entity;
}

// The names of a step list, a new step (no name yet) written "+".
QString namesOf(const QList<WorkflowPictureEntity>& steps) {
    // One new step in front of a stored one gives "+,s1.png", so order, number and origin are all
    // checked by a single comparison.
    QStringList names;
    for (const WorkflowPictureEntity& step : steps)
        names << (step.name.isEmpty() ? QStringLiteral("+") : step.name);
    return names.join(QLatin1Char(','));
}

QString describe(const FakeWorkflowRepository::ListRequest& request) {
    // A missing search prints as null and an empty one as "", so the two cannot be confused. The
    // search is filled in last, so a percent sign in it is not taken for a place marker by a later
    // arg().
    return QStringLiteral("%1 page %2/%3 search %4")
        .arg(workflowTypeName(request.type))
        .arg(request.paging.currentPage)
        .arg(request.paging.perPage)
        .arg(request.search ? QLatin1Char('"') + *request.search + QLatin1Char('"') : QStringLiteral("null"));
}

} // namespace

// The workflow controller over an in-memory repository: the list conditions, the steps of the
// editor and what each operation sends and reports.
class TestWorkflowController : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeWorkflowRepository> repo;
    // Held by pointer because construction is part of what is tested, and because one test
    // destroys the controller while a reply is pending.
    std::unique_ptr<WorkflowController> controller;

    bool idle() const { return !controller->infinitePagination().isLoading.get(); }
    // Returns an empty text when nothing was requested, so a comparison fails with a readable
    // message instead of reading past an empty list.
    QString lastRequest() const { return repo->listRequests.isEmpty() ? QString() : describe(repo->listRequests.last()); }
    // An unknown name gives an empty list and so an empty text, the same as a workflow without
    // steps.
    QString stepsOf(const QString& name) const { return namesOf(controller->workflowPictures.get().value(name)); }

    // The constructor starts the first load itself. Waiting here makes sure that this request is
    // not counted among those of the test.
    void open(WorkflowType type) {
        controller = std::make_unique<WorkflowController>(type, ServiceRegistry::instance());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }

    // One step of a table, written "<action>[:<argument>]".
    void run(const QString& step) {
        // "get:uncompleted:pump" becomes the action "get" and the argument "uncompleted:pump"; the
        // open end of the second section keeps all further colons in the argument.
        const QString action = step.section(u':', 0, 0);
        const QString argument = step.section(u':', 1);
        if (action == u"get") { // get:<kind>[:<search>]; no search part is a null search
            // The colon decides, not the text after it: "get:completed" leaves the search null,
            // while "get:uncompleted:" sets it to an empty string. The two have different effects
            // in the controller.
            const bool hasSearch = argument.contains(u':');
            GetAllWorkflowsParams params;
            params.type = workflowTypeFromString(argument.section(u':', 0, 0));
            if (hasSearch)
                params.search = argument.section(u':', 1);
            controller->getAllWorkflows(params);
        } else if (action == u"refresh") {
            controller->refreshWorkflowBundles();
        } else if (action == u"reload") {
            controller->reloadWorkflows();
        } else if (action == u"search") {
            controller->submitSearch(argument);
        } else if (action == u"field") {
            controller->onSearchFieldChanged(argument);
        } else if (action == u"tick") {
            // Sets only the observable value, as the check box does; the kind reaches a request
            // with the next search, clearing or reload.
            controller->onlyCompleted.set(argument == u"on");
        } else {
            // QFAIL returns from run() at once, so a mistyped step is reported as such and not
            // passed off as one that sends nothing.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // Each step has to finish loading before the next one starts, otherwise the requests could
        // not be matched to their steps.
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }

    void addWorkflowSteps() {
        // Fills the repository only; the controller knows these steps after a getWorkflow() call.
        repo->steps.insert(kWorkflow, {serverStep(QStringLiteral("s1.png")), serverStep(QStringLiteral("s2.png"))});
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ServiceRegistry::instance().reset();
        repo = FakeWorkflowRepository::install(ServiceRegistry::instance());
        env->auth->currentUser.set(test_support::signedInUser(UserRole::SUPER_ADMIN));
    }
    void cleanup() {
        controller.reset();
        env.reset();
        repo.reset();
    }

    void constructionAsksForTheFirstPageOfItsKind_data() {
        QTest::addColumn<WorkflowType>("type");
        QTest::newRow("completed") << WorkflowType::completed;
        QTest::newRow("uncompleted") << WorkflowType::uncompleted;
    }
    void constructionAsksForTheFirstPageOfItsKind() {
        QFETCH(WorkflowType, type);
        repo->pages = {{workflow(QStringLiteral("ARBEITSABLAUFa")), workflow(QStringLiteral("ARBEITSABLAUFb"))}};
        open(type);
        // Exactly one request shows that building the controller loads once, without a second call
        // from the test.
        QCOMPARE(repo->listRequests.size(), 1);
        QCOMPARE(lastRequest(), workflowTypeName(type) + QStringLiteral(" page 1/50 search null"));
        QCOMPARE(controller->infinitePagination().items.get().size(), 2);
        // The fake has a single page, so after the first reply the pagination must know that
        // nothing follows.
        QVERIFY(controller->infinitePagination().isLastPage());
    }

    // Each row: steps run in order on an uncompleted screen, then the request each one sent.
    void listConditions_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("requests");
        // The second step has no search part and so keeps "pump" while changing the kind; the
        // third brings its own and replaces it.
        QTest::newRow("a search replaces, a null search keeps it, the kind always follows")
            << QStringList{"get:uncompleted:pump", "get:completed", "get:uncompleted:valve"}
            << QStringList{"uncompleted page 1/50 search \"pump\"", "completed page 1/50 search \"pump\"",
                           "uncompleted page 1/50 search \"valve\""};
        // The last step passes a null search, which keeps the stored one. It must find null there
        // and not the earlier "pump".
        QTest::newRow("an empty search clears it for good")
            << QStringList{"get:uncompleted:pump", "get:uncompleted:", "get:completed"}
            << QStringList{"uncompleted page 1/50 search \"pump\"", "uncompleted page 1/50 search null",
                           "completed page 1/50 search null"};
        QTest::newRow("refresh keeps kind and search")
            << QStringList{"get:completed:pump", "refresh"}
            << QStringList{"completed page 1/50 search \"pump\"", "completed page 1/50 search \"pump\""};
        // Six steps but four requests, as the two ticks send nothing. The emptied field reloads
        // without a search, still completed, and only the reload after unticking asks for
        // uncompleted.
        QTest::newRow("the ticked filter governs search, clearing and reload")
            << QStringList{"tick:on", "search:pump", "reload", "field:", "tick:off", "reload"}
            << QStringList{"completed page 1/50 search \"pump\"", "completed page 1/50 search \"pump\"",
                           "completed page 1/50 search null", "uncompleted page 1/50 search null"};
        // Of the four steps only "search:p" sends a request. The opposite case, emptying the field
        // during a search, is in the row above.
        QTest::newRow("an empty submit and typing do not reload")
            << QStringList{"search:", "field:p", "search:p", "field:pu"}
            << QStringList{"uncompleted page 1/50 search \"p\""};
    }
    void listConditions() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, requests);
        open(WorkflowType::uncompleted);
        QStringList sent;
        for (const QString& step : steps) {
            // Counted per step, so the first load made by open() stays out of the comparison.
            const qsizetype before = repo->listRequests.size();
            run(step);
            // Only the last request of a step is written down, so a second one would go unnoticed
            // without this limit.
            QVERIFY2(repo->listRequests.size() - before <= 1, qPrintable(step));
            if (repo->listRequests.size() > before)
                sent << lastRequest();
        }
        QCOMPARE(sent, requests);
    }

    void searchStateFollowsTheField() {
        open(WorkflowType::uncompleted);
        run(QStringLiteral("search:pump"));
        QVERIFY(controller->isSearching.get());
        QCOMPARE(controller->searchText, QStringLiteral("pump"));
        // No submit is needed: emptying the field is enough to end the search.
        run(QStringLiteral("field:"));
        QVERIFY(!controller->isSearching.get());
    }

    void getWorkflowStoresAndAFailureKeepsTheOldSteps() {
        open(WorkflowType::uncompleted);
        addWorkflowSteps();
        test_support::awaitTask(controller->getWorkflow(kWorkflow));
        QCOMPARE(repo->calls.last(), QStringLiteral("getWorkflow ") + kWorkflow);
        QCOMPARE(stepsOf(kWorkflow), QStringLiteral("s1.png,s2.png"));

        // The repository's steps change before the refused call, so if the failing reply were
        // stored after all, s3.png would show up below.
        repo->steps[kWorkflow] = {serverStep(QStringLiteral("s3.png"))};
        repo->failing << QStringLiteral("getWorkflow");
        test_support::awaitTask(controller->getWorkflow(kWorkflow));
        QCOMPARE(stepsOf(kWorkflow), QStringLiteral("s1.png,s2.png"));

        // The same call now succeeds and replaces the old steps as a whole; nothing of s1.png and
        // s2.png stays.
        repo->failing.clear();
        test_support::awaitTask(controller->getWorkflow(kWorkflow));
        QCOMPARE(stepsOf(kWorkflow), QStringLiteral("s3.png"));
    }

    void addingStepsPutsEmptyStepsInFrontAndSelectsTheFirst() {
        open(WorkflowType::uncompleted);
        addWorkflowSteps();
        test_support::awaitTask(controller->getWorkflow(kWorkflow));
        // Selects the second step together with its picture, so that the checks below can show the
        // selection being moved and not just left at its default.
        controller->selectedSteps = {{1, true}};
        controller->selectedImageUrl = QStringLiteral("/workflow/picture/s2.png");
        controller->selectedPictureName = QStringLiteral("s2.png");

        controller->onAddStepPress(kWorkflow, WorkflowType::completed);
        controller->onAddStepPress(kWorkflow, WorkflowType::completed);

        QCOMPARE(stepsOf(kWorkflow), QStringLiteral("+,+,s1.png,s2.png"));
        // Taken as a copy, because value() returns a temporary list that is gone at the end of the
        // statement.
        const WorkflowPictureEntity added = controller->workflowPictures.get().value(kWorkflow).first();
        QCOMPARE(added.username, QStringLiteral("ana"));
        QCOMPARE(added.type, WorkflowType::completed);
        QCOMPARE(added.createdAt, env->now);
        QVERIFY(added.imageUrl.isEmpty());
        // Title, description and trash mark must be unset and not merely empty, which marks them
        // as not yet given.
        QVERIFY(!added.title && !added.description && !added.isTrashed);
        // The earlier entry for index 1 must be gone, so exactly one step is selected. The extra
        // parentheses keep the comma of QMap<int, bool> from splitting the macro's arguments.
        QCOMPARE(controller->selectedSteps, (QMap<int, bool>{{0, true}}));
        QVERIFY(controller->selectedImageUrl.isEmpty());
        QVERIFY(controller->selectedPictureName.isEmpty());

        // Nobody signed in: the step has no user.
        env->auth->currentUser.set(std::nullopt);
        controller->onAddStepPress(kWorkflow, WorkflowType::uncompleted);
        QVERIFY(controller->workflowPictures.get().value(kWorkflow).first().username.isEmpty());
    }

    // A step added while the steps are not there yet survives their arrival, in front.
    void aStepAddedBeforeTheStepsArriveIsKept_data() {
        QTest::addColumn<bool>("firstLoadFails");
        QTest::addColumn<QString>("merged");
        // The first row adds two steps during the load, the second adds one after the failure,
        // hence the different number of "+" in the results.
        QTest::newRow("while the first load is on its way") << false << "+,+,s1.png,s2.png";
        QTest::newRow("after the first load failed") << true << "+,s1.png,s2.png";
    }
    void aStepAddedBeforeTheStepsArriveIsKept() {
        QFETCH(bool, firstLoadFails);
        QFETCH(QString, merged);
        open(WorkflowType::uncompleted);
        addWorkflowSteps();
        if (firstLoadFails) {
            // The failed load leaves the controller without any steps, so the added one stands
            // alone until the second attempt brings the stored ones.
            repo->failing << QStringLiteral("getWorkflow");
            test_support::awaitTask(controller->getWorkflow(kWorkflow));
            repo->failing.clear();
            controller->onAddStepPress(kWorkflow, WorkflowType::uncompleted);
            QCOMPARE(stepsOf(kWorkflow), QStringLiteral("+"));
            test_support::awaitTask(controller->getWorkflow(kWorkflow));
        } else {
            // Shut before the task starts, so the reply is held back until both steps have been
            // added.
            repo->gate.shut();
            // Shared between the test and the running task, because runTaskInto() does not wait
            // for the end as awaitTask() does.
            auto outcome = std::make_shared<test_support::TaskOutcome<void>>();
            test_support::runTaskInto(controller->getWorkflow(kWorkflow), outcome);
            controller->onAddStepPress(kWorkflow, WorkflowType::uncompleted);
            controller->onAddStepPress(kWorkflow, WorkflowType::uncompleted);
            QCOMPARE(stepsOf(kWorkflow), QStringLiteral("+,+"));
            repo->gate.open();
            QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        }
        QCOMPARE(stepsOf(kWorkflow), merged);
        // The merge keeps the new steps in front, so index 0 still means the step that was
        // selected when it was added.
        QCOMPARE(controller->selectedSteps, (QMap<int, bool>{{0, true}}));

        // Once the steps are in, a later reply (after the new step was saved) replaces them.
        repo->steps[kWorkflow].prepend(serverStep(QStringLiteral("new.png")));
        test_support::awaitTask(controller->getWorkflow(kWorkflow));
        // No "+" remains: the local steps are kept for the first arrival only. If they were merged
        // again, a saved step would appear twice.
        QCOMPARE(stepsOf(kWorkflow), QStringLiteral("new.png,s1.png,s2.png"));
    }

    // Each operation with a callback: what it sends and what the screen hears.
    void reportingOperations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure"); // "", "api" or "local"
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("heard");
        // The handlers receive finished English text, not a message key. A refusal names its
        // reason, while a broken reply gives the general text.
        const QString apiText = QStringLiteral("This workflow does not exist.");
        const QString localText = QStringLiteral("Something went wrong. Please try again.");
        const QString renamed = QStringLiteral("renameWorkflow ") + kWorkflow + QStringLiteral(" -> ARBEITSABLAUF new");
        const QString sorted = QStringLiteral("sortWorkflowPictures ") + kWorkflow + QStringLiteral(" [b.png,a.png]");
        const QString described =
            QStringLiteral("setDescriptionWorkflows ") + kWorkflow + QStringLiteral(" a.png title=T description=D");
        QTest::newRow("rename accepted") << "renameWorkflow" << "" << renamed << "success";
        QTest::newRow("rename refused") << "renameWorkflow" << "api" << renamed << apiText;
        QTest::newRow("rename broken reply") << "renameWorkflow" << "local" << renamed << localText;
        QTest::newRow("sort accepted") << "sortWorkflowPictures" << "" << sorted << "success";
        QTest::newRow("sort refused") << "sortWorkflowPictures" << "api" << sorted << apiText;
        QTest::newRow("sort broken reply") << "sortWorkflowPictures" << "local" << sorted << localText;
        QTest::newRow("description accepted") << "setDescriptionWorkflows" << "" << described << "success";
        QTest::newRow("description refused") << "setDescriptionWorkflows" << "api" << described << apiText;
        QTest::newRow("description broken reply") << "setDescriptionWorkflows" << "local" << described << localText;
    }
    void reportingOperations() {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        QFETCH(QString, sent);
        QFETCH(QString, heard);
        open(WorkflowType::uncompleted);
        // "api" makes the repository refuse the operation, "local" makes it fail on this side; the
        // operation's name selects which call is hit.
        if (failure == u"api")
            repo->failing << operation;
        else if (failure == u"local")
            repo->failingLocally << operation;

        // Both handlers write into one list, so a call too many or a success after an error makes
        // the comparison at the end fail.
        QStringList messages;
        WorkflowController::ErrorHandler onError = [&messages](const QString& message) { messages << message; };
        WorkflowController::SuccessHandler onSuccess = [&messages] { messages << QStringLiteral("success"); };
        if (operation == u"renameWorkflow") {
            test_support::awaitTask(
                controller->renameWorkflow(kWorkflow, QStringLiteral("ARBEITSABLAUF new"), onError, onSuccess));
        } else if (operation == u"sortWorkflowPictures") {
            // The names are deliberately not in alphabetical order, so sorting them along the way
            // would be noticed.
            const QStringList names{QStringLiteral("b.png"), QStringLiteral("a.png")};
            test_support::awaitTask(controller->sortWorkflowPictures(kWorkflow, onError, onSuccess, names));
        } else {
            // The values are given by position: description, workflow, picture, title. The
            // expected text "title=T description=D" would reveal a swap of the first and the last.
            SetDescriptionWorkflowsParams params{QStringLiteral("D"), kWorkflow, QStringLiteral("a.png"),
                                                 QStringLiteral("T")};
            // This operation takes no success handler and returns a bool instead. The test adds
            // "success" itself, so that all three operations fit the same table column.
            const bool stored = test_support::awaitTask(controller->setWorkflowDescription(onError, params));
            QCOMPARE(stored, failure.isEmpty());
            if (stored)
                messages << QStringLiteral("success");
        }
        QCOMPARE(repo->calls.last(), sent);
        QCOMPARE(messages, QStringList{heard});
    }

    void aControllerGoneBeforeTheReplyCallsNoCallback() {
        open(WorkflowType::uncompleted);
        // Holds the reply back, so the controller can be destroyed while the rename is still under
        // way.
        repo->gate.shut();
        bool called = false;
        WorkflowController::ErrorHandler onError = [&called](const QString&) { called = true; };
        WorkflowController::SuccessHandler onSuccess = [&called] { called = true; };
        auto outcome = std::make_shared<test_support::TaskOutcome<void>>();
        test_support::runTaskInto(controller->renameWorkflow(kWorkflow, QStringLiteral("x"), onError, onSuccess),
                                  outcome);
        controller.reset();
        repo->gate.open();
        // Waiting for the end matters twice: the task must get past the point where it would call
        // back, and the handlers refer to a local variable of this test.
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);
        // The task has to end normally; a controller that has gone is no error for whoever waits
        // on it.
        QVERIFY(!outcome->error);
        QVERIFY(!called);
    }

    void aRefusedDeleteYieldsFalseAndChangesNothing() {
        repo->pages = {{workflow(kWorkflow)}};
        open(WorkflowType::completed);
        // Gives the list conditions a value other than the default, so it can be seen that the
        // refused delete leaves them alone.
        run(QStringLiteral("search:Pump"));
        addWorkflowSteps();
        test_support::awaitTask(controller->getWorkflow(kWorkflow));
        // Snapshots of the requests, the steps and the list, taken after loading, against which
        // the two refused attempts are compared.
        const qsizetype requestsBefore = repo->listRequests.size();
        const auto picturesBefore = controller->workflowPictures.get();
        const auto itemsBefore = controller->infinitePagination().items.get();

        repo->failing << QStringLiteral("deleteWorkflow");
        // The same refusal is seen through both methods: deleteWorkflow() answers with a bool,
        // removeWorkflow() with the message key of the failure.
        QVERIFY(!test_support::awaitTask(controller->deleteWorkflow(kWorkflow)));
        QCOMPARE(test_support::awaitTask(controller->removeWorkflow(kWorkflow)),
                 QStringLiteral("apiError_workflow_not_found"));
        QCOMPARE(repo->calls.last(), QStringLiteral("deleteWorkflow ") + kWorkflow);
        QCOMPARE(repo->listRequests.size(), requestsBefore);
        QCOMPARE(controller->workflowPictures.get(), picturesBefore);
        QCOMPARE(controller->infinitePagination().items.get(), itemsBefore);
        QCOMPARE(controller->params(), (GetAllWorkflowsParams{QStringLiteral("Pump"), WorkflowType::completed}));

        repo->failing.clear();
        repo->failingLocally << QStringLiteral("deleteWorkflow");
        // A failure without a reason from the server falls back to the general key.
        QCOMPARE(test_support::awaitTask(controller->removeWorkflow(kWorkflow)), QStringLiteral("something_went_wrong"));

        repo->failingLocally.clear();
        // The earlier failures leave nothing behind that would block a later delete.
        QVERIFY(test_support::awaitTask(controller->deleteWorkflow(kWorkflow)));
    }

    void picturesGoIntoTheWorkflowsFolderWithoutAKind_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void picturesGoIntoTheWorkflowsFolderWithoutAKind() {
        QFETCH(bool, fails);
        open(WorkflowType::uncompleted);
        if (fails)
            repo->bundles->failing << QStringLiteral("saveBundle");
        const QStringList files{QStringLiteral("/tmp/docs/step 1.png"), QStringLiteral("/tmp/docs/b.png")};
        // Both methods send the same files: the first reports a bool, the second an error key that
        // is empty on success.
        QCOMPARE(test_support::awaitTask(controller->savePicturesToBundle(kWorkflow, files)), !fails);
        QCOMPARE(test_support::awaitTask(controller->uploadPictures(kWorkflow, files)),
                 fails ? QStringLiteral("apiError_bundle_not_found") : QString());
        // An upload is recorded even when it is refused, so both rows of the table expect two.
        QCOMPARE(repo->bundles->uploads.size(), 2);
        const BundleModel& upload = repo->bundles->uploads.first();
        QCOMPARE(upload.name, kWorkflow);
        // The files must arrive with their full paths and in the given order, including the one
        // with a blank in its name.
        QCOMPARE(upload.files, (QList<FileModel>{FileModel{files.at(0)}, FileModel{files.at(1)}}));
        // The kind must be unset, not set to some default, even though the controller was opened
        // for uncompleted workflows.
        QVERIFY(!upload.type.has_value());
    }
};

// Supplies main() for this test program; the moc include after it is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestWorkflowController)
#include "tst_workflow_controller.moc"
