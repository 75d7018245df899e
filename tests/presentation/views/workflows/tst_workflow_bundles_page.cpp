#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/filter_toggle_button.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/constants/app_utils/date_time_utils.h"
#include "support/app_test_world.h"
#include "presentation/views/bundles/day_grouped_folder_model.h"
#include "presentation/views/bundles/folder_tile_delegate.h"
#include "presentation/views/bundles/folder_tile_roles.h"
#include "presentation/views/users/filter_title_widget.h"
#include "presentation/views/workflows/only_completed_filter_widget.h"
#include "presentation/views/workflows/workflow_bundles_page.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_pictures_page.h"
#include "presentation/views/workflows/workflow_filter_panel.h"
#include "presentation/views/workflows/workflow_tile_actions.h"
#include "presentation/views/workflows/workflows_list_widget.h"
#include "support/fake_workflow_repository.h"
#include "support/retranslation_check.h"
#include "support/signed_in_user.h"
#include "support/tile_grid_probe.h"
#include "support/top_dialog_content.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using app_test::World;
using test_support::headingTexts;
using test_support::tileOfText;
using test_support::tileTexts;

// QTest carries table values as QVariant, so the role column of the delete test needs UserRole
// known to the meta-type system.
Q_DECLARE_METATYPE(UserRole)

namespace {
// Id and name are the same text, and both dates are equal, so a test steers the day grouping with
// updatedAt alone.
WorkflowEntity workflow(const QString& name, const QDateTime& updatedAt, WorkflowType type = WorkflowType::uncompleted) {
    WorkflowEntity entity;
    entity.id = name;
    entity.name = name;
    entity.type = type;
    entity.createdAt = updatedAt;
    entity.updatedAt = updatedAt;
    return entity;
}

// Closes from the top down and asks for the list again on each pass, because finishing a dialog
// changes it. The loop ends only if finish() takes the dialog out of openDialogs().
void closeDialogs() {
    while (!AppDialogs::openDialogs().isEmpty())
        AppDialogs::openDialogs().last()->finish();
}

// The widget must not be null, since its rect() is read to aim at the centre.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
} // namespace

class TestWorkflowBundlesPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeWorkflowRepository> repo;
    // Child of the environment's window but deleted by hand in cleanup(). Null until open() has
    // run, so the helpers below that go through it may be used only after that.
    WorkflowBundlesPage* screen = nullptr;

    WorkflowController* controller() const { return screen->controller(); }
    WorkflowsListWidget* list() const { return screen->list(); }
    // Reads the loading flag of the controller's pagination. It is also true before a request has
    // started, so a test that must see a new request waits for the count as well.
    bool idle() const { return !controller()->infinitePagination().isLoading.get(); }
    // Needs at least one recorded request, because last() on an empty list is not allowed. The
    // reference points into the list, so read it before the next request is added.
    const FakeWorkflowRepository::ListRequest& lastRequest() const { return repo->listRequests.last(); }

    void open(UserRole role, WorkflowType kind) {
        env->auth->currentUser.set(test_support::signedInUser(role));
        screen = new WorkflowBundlesPage(kind, env->window.get());
        screen->setGeometry(env->window->rect());
        screen->show();
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    void search(const QString& text) {
        QLineEdit* line = screen->appbar()->searchField()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    // The keyboard on `tile`: the grid has the focus and the tile is current.
    void focusTile(const QModelIndex& tile) const {
        list()->setFocus();
        list()->setCurrentIndex(tile);
    }
    WorkflowPicturesPage* openWorkflow(const QString& shown) {
        const QModelIndex tile = tileOfText(list(), shown);
        if (!tile.isValid())
            return nullptr;
        focusTile(tile);
        QTest::keyClick(list(), Qt::Key_Return);
        return test_support::topDialogContent<WorkflowPicturesPage>();
    }
    static WindowTabWidget* windowTab() {
        auto* frame = qobject_cast<WindowWidget*>(AppDialogs::openDialogs().last()->content());
        return frame ? frame->tab() : nullptr;
    }
    void renameInTitle(const QString& typed) {
        WindowTabWidget* tab = windowTab();
        QVERIFY(tab && tab->nameField());
        tab->startEditing();
        QLineEdit* line = tab->nameField()->lineEdit();
        line->selectAll();
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ServiceRegistry::instance().reset();
        repo = FakeWorkflowRepository::install(ServiceRegistry::instance());
    }
    void cleanup() {
        closeDialogs();
        delete screen;
        screen = nullptr;
        env.reset();
        repo.reset();
    }

    // The prefix is never shown, wherever it stands; every request carries the server's name
    // as listed, so a folder without the prefix is still the one opened.
    void tilesShowNamesWithoutThePrefixAndOpenTheServersFolder_data() {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prefix in front") << "ARBEITSABLAUFMontage" << "Montage";
        QTest::newRow("no prefix") << "Montage alt" << "Montage alt";
        QTest::newRow("prefix inside, first one only") << "Linie ARBEITSABLAUF 2 ARBEITSABLAUF"
                                                        << "Linie  2 ARBEITSABLAUF";
        QTest::newRow("slash, percent, umlaut") << "ARBEITSABLAUFPrüfung 1/2 %" << "Prüfung 1/2 %";
    }
    void tilesShowNamesWithoutThePrefixAndOpenTheServersFolder() {
        QFETCH(QString, serverName);
        QFETCH(QString, shown);
        repo->pages = {{workflow(serverName, env->now, WorkflowType::completed)}};
        open(UserRole::ADMIN, WorkflowType::completed);
        QCOMPARE(tileTexts(list()), QStringList{shown});
        WorkflowPicturesPage* editor = openWorkflow(shown);
        QVERIFY(editor);
        QCOMPARE(editor->bundleName(), serverName);
        QCOMPARE(editor->workflowType(), WorkflowType::completed);
        QCOMPARE(windowTab()->title(), shown);
        QTRY_VERIFY_WITH_TIMEOUT(repo->calls.contains(QStringLiteral("getWorkflow ") + serverName), 5000);
    }

    void renamingFromTheTitleSendsServerNamesAndTheWindowFollows() {
        repo->pages = {{workflow(QStringLiteral("ARBEITSABLAUFMontage"), env->now)}};
        // Seeded under the new name before the rename, so the two steps can turn up in the editor
        // only if it reads again with that name.
        repo->steps.insert(QStringLiteral("ARBEITSABLAUFPruefung"), {WorkflowPictureEntity{}, WorkflowPictureEntity{}});
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        WorkflowPicturesPage* editor = openWorkflow(QStringLiteral("Montage"));
        QVERIFY(editor);
        // The rename field is filled with the shown name, so the prefix has to be put back before
        // anything is sent.
        QCOMPARE(controller()->renameController()->text(), QStringLiteral("Montage"));

        // Refused: the server's reason is shown and the window keeps the old name.
        repo->failing << QStringLiteral("renameWorkflow");
        repo->failureKey = QStringLiteral("apiError_invalid_name");
        renameInTitle(QStringLiteral("Pruefung"));
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("apiError_invalid_name"), 5000);
        QCOMPARE(editor->bundleName(), QStringLiteral("ARBEITSABLAUFMontage"));
        // Closes the warning, so that the editor window is the last dialog again and
        // renameInTitle() finds its tab.
        AppDialogs::openDialogs().last()->finish();

        repo->failing.clear();
        // Taken before the accepted rename, so that exactly one further list request can be
        // demanded below.
        const qsizetype listed = repo->listRequests.size();
        renameInTitle(QStringLiteral("Pruefung"));
        QTRY_COMPARE_WITH_TIMEOUT(editor->bundleName(), QStringLiteral("ARBEITSABLAUFPruefung"), 5000);
        // Two calls, since the refused attempt was recorded too. Both carry the prefix although
        // only "Pruefung" was typed.
        QCOMPARE(repo->calls.count(QStringLiteral("renameWorkflow ARBEITSABLAUFMontage -> ARBEITSABLAUFPruefung")), 2);
        // The window reads the steps of the new name, and the list reloads.
        QTRY_VERIFY_WITH_TIMEOUT(repo->calls.contains(QStringLiteral("getWorkflow ARBEITSABLAUFPruefung")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(editor->steps(), repo->steps.value(QStringLiteral("ARBEITSABLAUFPruefung")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(repo->listRequests.size(), listed + 1, 5000);

        // The same name again sends nothing.
        const qsizetype calls = repo->calls.size();
        renameInTitle(QStringLiteral("Pruefung"));
        // A call that should not happen cannot be waited for, so a short pause gives it the chance
        // to appear before the counts are compared.
        QTest::qWait(50);
        QCOMPARE(repo->calls.size(), calls);
    }

    void workflowsGroupByTheirLocalDay() {
        const QDateTime late(QDate(2024, 3, 4), QTime(23, 59));
        const QDateTime early(QDate(2024, 3, 5), QTime(0, 1));
        repo->pages = {{workflow(QStringLiteral("ARBEITSABLAUFb"), early), workflow(QStringLiteral("ARBEITSABLAUFa"), late),
                        workflow(QStringLiteral("ARBEITSABLAUFc"), late.addSecs(-3600))}};
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        const DayGroupedFolderModel* model = list()->folderModel();
        QCOMPARE(model->sections().size(), 2);
        QCOMPARE(model->sectionDate(0), early.date());
        QCOMPARE(model->sections()[0].tileCount, 1);
        QCOMPARE(model->sectionDate(1), late.date());
        QCOMPARE(model->sections()[1].tileCount, 2);
        QCOMPARE(tileTexts(list()), (QStringList{"b", "a", "c"}));
        QCOMPARE(headingTexts(list()).at(1), DateTimeUtils::formatLongDate(late.date()));
    }

    // Every reload the user starts keeps the kind the completed-only box asks for.
    void theKindFollowsTheCompletedOnlyBoxAcrossEveryReload() {
        repo->pages = {{workflow(QStringLiteral("ARBEITSABLAUFMontage"), env->now)}};
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        QCOMPARE(lastRequest().type, WorkflowType::uncompleted);
        QVERIFY(!screen->filterPanel()->isVisible());

        click(screen->filterButton());
        QVERIFY(controller()->isFilterOpen.get());
        QVERIFY(screen->filterPanel()->isVisible());
        QCOMPARE(screen->filterButton()->model().color, std::optional<QColor>(QColor(Qt::black)));
        OnlyCompletedFilterWidget* section = screen->filterPanel()->onlyCompletedSection();
        // Ticking alone asks for nothing.
        const qsizetype before = repo->listRequests.size();
        section->checkBox()->setFocus();
        QTest::keyClick(section->checkBox(), Qt::Key_Space);
        QVERIFY(controller()->onlyCompleted.get());
        QVERIFY(section->title()->isActive());
        QCOMPARE(repo->listRequests.size(), before);

        click(screen->filterPanel()->menu()->applyButton());
        QTRY_VERIFY_WITH_TIMEOUT(repo->listRequests.size() == before + 1 && idle(), 5000);
        QCOMPARE(lastRequest().type, WorkflowType::completed);

        search(QStringLiteral("Mon"));
        QCOMPARE(lastRequest().type, WorkflowType::completed);
        QCOMPARE(lastRequest().search, std::optional<QString>(QStringLiteral("Mon")));
        screen->refreshList();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(lastRequest().type, WorkflowType::completed);
        QCOMPARE(lastRequest().search, std::optional<QString>(QStringLiteral("Mon")));

        // Emptying the field drops the search once, still completed.
        const qsizetype searched = repo->listRequests.size();
        screen->appbar()->searchField()->lineEdit()->clear();
        QTRY_VERIFY_WITH_TIMEOUT(repo->listRequests.size() == searched + 1 && idle(), 5000);
        QCOMPARE(lastRequest().search, std::nullopt);
        QCOMPARE(lastRequest().type, WorkflowType::completed);
        QVERIFY(!controller()->isSearching.get());
        QTest::qWait(50);
        QCOMPARE(repo->listRequests.size(), searched + 1);

        // After a delete as well.
        const QModelIndex tile = list()->model()->index(list()->folderModel()->sections().first().firstTileRow, 0);
        QVERIFY(test_support::clickTile(list(), tile, FolderTileDelegate::closeRect(list()->visualRect(tile))));
        DeleteConfirmWidget* confirm = screen->actions()->confirmation();
        QVERIFY(confirm);
        const qsizetype beforeDelete = repo->listRequests.size();
        click(confirm->deleteButton());
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(repo->listRequests.size() == beforeDelete + 1 && idle(), 5000);
        QCOMPARE(lastRequest().type, WorkflowType::completed);

        // The title's cross unticks; apply then goes back to the uncompleted ones.
        click(section->title()->resetButton());
        QVERIFY(!controller()->onlyCompleted.get());
        QVERIFY(!section->checkBox()->isChecked());
        click(screen->filterPanel()->menu()->applyButton());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(lastRequest().type, WorkflowType::uncompleted);
    }

    void theCompletedPageHasNoFilterAndAlwaysListsCompleted() {
        open(UserRole::ADMIN, WorkflowType::completed);
        // On the completed page both pointers are null, not merely hidden, so code shared by the
        // two kinds of page must check them before use.
        QVERIFY(!screen->filterButton());
        QVERIFY(!screen->filterPanel());
        QCOMPARE(lastRequest().type, WorkflowType::completed);
        search(QStringLiteral("x"));
        screen->refreshList();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        // The cast to const keeps the loop from detaching, that is copying, the Qt list.
        for (const auto& request : std::as_const(repo->listRequests))
            QCOMPARE(request.type, WorkflowType::completed);
        // The completed page has a search text controller of its own, and the general accessor
        // must hand out that one here.
        QCOMPARE(controller()->searchController(), controller()->completedSearchController());
    }

    void deletingAsksByRoleAndSendsTheServerName_data() {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("mayDelete");
        QTest::addColumn<QString>("question");
        QTest::newRow("supervisor") << UserRole::SUPER_ADMIN << true << "are_you_sure_folder_permanently";
        QTest::newRow("admin") << UserRole::ADMIN << false << "are_you_sure_folder";
    }
    void deletingAsksByRoleAndSendsTheServerName() {
        QFETCH(UserRole, role);
        QFETCH(bool, mayDelete);
        QFETCH(QString, question);
        const WorkflowEntity montage = workflow(QStringLiteral("ARBEITSABLAUFMontage"), env->now);
        repo->pages = {{montage}};
        open(role, WorkflowType::uncompleted);
        const QModelIndex tile = tileOfText(list(), QStringLiteral("Montage"));
        QCOMPARE(tile.data(FolderTileRoles::mayDelete).toBool(), mayDelete);
        QStyleOptionViewItem option;
        option.rect = list()->visualRect(tile);
        QCOMPARE(list()->tileDelegate()->partAt(option, tile, FolderTileDelegate::closeRect(option.rect).center()),
                 mayDelete ? FolderTileDelegate::closePart : FolderTileDelegate::body);
        focusTile(tile);
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(screen->actions()->confirmation() != nullptr, mayDelete);
        // The question itself goes by the role (administrators only meet it in other places).
        closeDialogs();
        screen->actions()->askToDelete(montage);
        DeleteConfirmWidget* confirm = screen->actions()->confirmation();
        QVERIFY(confirm);
        QCOMPARE(confirm->questionLabel()->text(), translate(question));

        // Refused: the question stays and the server's reason is shown.
        repo->failing << QStringLiteral("deleteWorkflow");
        repo->failureKey = QStringLiteral("apiError_forbidden");
        click(confirm->deleteButton());
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("apiError_forbidden"), 5000);
        AppDialogs::openDialogs().last()->finish();
        QCOMPARE(screen->actions()->confirmation(), confirm);

        repo->failing.clear();
        click(confirm->deleteButton());
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 5000);
        QCOMPARE(repo->calls.count(QStringLiteral("deleteWorkflow ARBEITSABLAUFMontage")), 2);
    }

    // A deleted workflow's step drafts go with it, since nothing could offer them again; a
    // refused deletion keeps them, and another workflow's drafts stay.
    void deletingAWorkflowDropsItsDrafts() {
        QTemporaryDir folder;
        auto drafts = std::make_shared<WorkflowStepDraftStore>(folder.path());
        const QString montage = QStringLiteral("ARBEITSABLAUFMontage");
        const QString other = QStringLiteral("ARBEITSABLAUFPruefung");
        const WorkflowStepDraft draft{QStringLiteral("T"), QStringLiteral("d"), {}};
        QVERIFY(drafts->write(montage, QStringLiteral("a.jpg"), draft));
        QVERIFY(drafts->write(other, QStringLiteral("a.jpg"), draft));
        const WorkflowEntity entity = workflow(montage, env->now);
        repo->pages = {{entity}};
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        WorkflowTileActions actions(*controller(), nullptr, drafts);

        repo->failing << QStringLiteral("deleteWorkflow");
        actions.askToDelete(entity);
        DeleteConfirmWidget* confirm = actions.confirmation();
        QVERIFY(confirm);
        click(confirm->deleteButton());
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        AppDialogs::openDialogs().last()->finish();
        QVERIFY(drafts->read(montage, QStringLiteral("a.jpg")));

        repo->failing.clear();
        click(confirm->deleteButton());
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 5000);
        QCOMPARE(drafts->read(montage, QStringLiteral("a.jpg")), std::nullopt);
        QCOMPARE(drafts->read(other, QStringLiteral("a.jpg")), std::optional<WorkflowStepDraft>(draft));
    }

    // A rename the server confirms after its window was closed still takes the drafts along,
    // also the one the window wrote as it closed.
    void aRenameThatLandsAfterTheWindowClosedStillMovesTheDrafts() {
        QTemporaryDir folder;
        auto drafts = std::make_shared<WorkflowStepDraftStore>(folder.path());
        const QString montage = QStringLiteral("ARBEITSABLAUFMontage");
        const QString renamed = QStringLiteral("ARBEITSABLAUFHalle 2");
        const WorkflowStepDraft earlier{QStringLiteral("T"), QStringLiteral("d"), {}};
        QVERIFY(drafts->write(montage, QStringLiteral("b.jpg"), earlier));
        repo->steps.insert(montage, {});
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        QPointer<WorkflowPicturesPage> window =
            new WorkflowPicturesPage(*controller(), montage, WorkflowType::uncompleted, nullptr, drafts);
        controller()->selectedPictureName = QStringLiteral("a.jpg");
        window->titleController()->setText(QStringLiteral("Entwurf"));

        repo->gate.shut();
        QCoro::Task<> renaming = WorkflowTileActions::rename(controller(), window, QStringLiteral("Halle 2"), drafts);
        QTRY_VERIFY_WITH_TIMEOUT(repo->calls.contains(QStringLiteral("renameWorkflow ") + montage + QStringLiteral(" -> ") + renamed), 5000);
        delete window.data();
        QVERIFY(drafts->read(montage, QStringLiteral("a.jpg")));
        repo->gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(drafts->read(renamed, QStringLiteral("a.jpg")).has_value(), 5000);
        QCOMPARE(drafts->read(renamed, QStringLiteral("a.jpg"))->title, QStringLiteral("Entwurf"));
        QCOMPARE(drafts->read(renamed, QStringLiteral("b.jpg")), std::optional<WorkflowStepDraft>(earlier));
        QVERIFY(drafts->stepsWithDrafts(montage).isEmpty());
    }

    void theListSaysWhyItIsEmpty() {
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        QCOMPARE(list()->state(), DayGroupedFolderList::State::empty);
        // The repository has no pages in either case; the search alone turns "empty" into
        // "noResult".
        search(QStringLiteral("nichts"));
        QCOMPARE(list()->state(), DayGroupedFolderList::State::noResult);

        repo->failing << QStringLiteral("getAllWorkflows");
        repo->failureKey = QStringLiteral("apiError_forbidden");
        screen->refreshList();
        QTRY_COMPARE_WITH_TIMEOUT(list()->state(), DayGroupedFolderList::State::failure, 5000);
        // The placeholder holds the message key, unlike the warning dialogs in the other tests,
        // whose text is already translated.
        QCOMPARE(list()->failurePlaceholder()->message(), QStringLiteral("apiError_forbidden"));
        repo->failing.clear();
        // The workflow is added only now, so the list state after the retry proves that the button
        // really loads again.
        repo->pages = {{workflow(QStringLiteral("ARBEITSABLAUFMontage"), env->now)}};
        click(list()->failurePlaceholder()->retryButton());
        QTRY_COMPARE_WITH_TIMEOUT(list()->state(), DayGroupedFolderList::State::list, 5000);
    }

    // Each opening starts afresh: a new controller, page 1 again, no search and no filter.
    void openingThePageAgainStartsAfresh() {
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        // A QPointer turns null when its object is destroyed, which lets the test see the first
        // controller go without touching freed memory.
        QPointer<WorkflowController> first = controller();
        first->onlyCompleted.set(true);
        first->isFilterOpen.set(true);
        search(QStringLiteral("Mon"));
        // Built while the first page still exists: the new controller takes the place of the old
        // one in the registry, and the old one is gone by the time the constructor returns.
        auto* second = new WorkflowBundlesPage(WorkflowType::uncompleted, env->window.get());
        QVERIFY(!first);
        QCOMPARE(ControllerRegistry::instance().find<WorkflowController>(), second->controller());
        delete screen;
        screen = second;
        // The earlier page going does not take the new controller with it.
        QCOMPARE(ControllerRegistry::instance().find<WorkflowController>(), screen->controller());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(lastRequest().paging.currentPage, 1);
        QCOMPARE(lastRequest().search, std::nullopt);
        QCOMPARE(lastRequest().type, WorkflowType::uncompleted);
        QVERIFY(!controller()->onlyCompleted.get());
        QVERIFY(!controller()->isFilterOpen.get());
        // The second page was not shown, so isVisible() would be false in any case. isVisibleTo()
        // tells whether the panel would appear along with its page.
        QVERIFY(!screen->filterPanel()->isVisibleTo(screen));
        // With the last page gone the registry must have no workflow controller left. Setting
        // screen to null keeps cleanup() from deleting it twice.
        delete screen;
        screen = nullptr;
        QVERIFY(!ControllerRegistry::instance().find<WorkflowController>());
    }

    void theKeyboardWalksTheTilesAndTheLanguageFollows() {
        repo->pages = {{workflow(QStringLiteral("ARBEITSABLAUFa"), env->now),
                        workflow(QStringLiteral("ARBEITSABLAUFb"), env->now.addSecs(-60))}};
        open(UserRole::SUPER_ADMIN, WorkflowType::uncompleted);
        const QModelIndex first = tileOfText(list(), QStringLiteral("a"));
        const QModelIndex second = tileOfText(list(), QStringLiteral("b"));
        QCOMPARE(tileTexts(list()).size(), 2);
        focusTile(first);
        QTest::keyClick(list(), Qt::Key_Right);
        QCOMPARE(list()->currentIndex(), second);
        QTest::keyClick(list(), Qt::Key_Home);
        QCOMPARE(list()->currentIndex(), first);

        // Tab: search field, refresh, filter button, the open panel's box and apply, the tiles.
        click(screen->filterButton());
        QTRY_VERIFY_WITH_TIMEOUT(screen->filterPanel()->isVisible(), 2000);
        screen->filterButton()->setFocus();
        QTest::keyClick(screen->filterButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->filterPanel()->onlyCompletedSection()->checkBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->filterPanel()->menu()->applyButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list()));
        QCOMPARE(list()->currentIndex(), first);

        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "de");
        QCOMPARE(screen->filterPanel()->onlyCompletedSection()->boxLabel()->text(), translate("completed_workflows"));
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after the definition.
QTEST_MAIN(TestWorkflowBundlesPage)
#include "tst_workflow_bundles_page.moc"
