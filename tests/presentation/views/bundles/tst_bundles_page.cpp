#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/filter_toggle_button.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_utils/date_time_utils.h"
#include "support/app_test_world.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_filter_panel.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/bundle_folder_model.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/bundles/folder_tile_delegate.h"
#include "presentation/views/bundles/folder_tile_roles.h"
#include "support/fake_bundle_repository.h"
#include "support/retranslation_check.h"
#include "support/signed_in_user.h"
#include "support/tile_grid_probe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>

using app_test::World;
using test_support::clickTile;
using test_support::headingTexts;
using test_support::tileOfKey;
using test_support::tileOfText;
using test_support::tileTexts;

// Needed for the role column in the test data, which stores its values by meta type.
Q_DECLARE_METATYPE(UserRole)

namespace {
// Bundle `n`, changed `minutesAgo` before `now`.
BundleEntity bundle(int n, const QDateTime& now, int minutesAgo) {
    BundleEntity entity;
    entity.id = QStringLiteral("id%1").arg(n);
    entity.name = QStringLiteral("Bundle %1").arg(n);
    entity.count = 1;
    // 60LL makes the product a 64-bit number, the type addSecs takes. The minus sign goes back in
    // time.
    entity.updatedAt = now.addSecs(-60LL * minutesAgo);
    return entity;
}

// Bundle n changed n minutes before now, so a page is ordered newest first and the numbers run on
// from page to page: page(1, 3, now) gives Bundle 1 to Bundle 3, changed one to three minutes ago.
QList<BundleEntity> page(int first, int count, const QDateTime& now) {
    QList<BundleEntity> bundles;
    for (int n = first; n < first + count; ++n)
        bundles << bundle(n, now, n);
    return bundles;
}

void closeDialogs() {
    for (DialogRoute* dialog : AppDialogs::openDialogs())
        dialog->finish();
}

QWidget* topContent() {
    const auto dialogs = AppDialogs::openDialogs();
    return dialogs.isEmpty() ? nullptr : dialogs.last()->content();
}

// Finds the bundle window as the content of the top dialog or inside it. Null when no dialog is
// open or another kind is on top.
BundlePicturesPage* openWindow() {
    QWidget* content = topContent();
    auto* window = qobject_cast<BundlePicturesPage*>(content);
    return window || !content ? window : content->findChild<BundlePicturesPage*>();
}
} // namespace

class TestBundlesPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeBundleRepository> repo;
    // The three pointers below are not owned here. The registry takes over the controllers, and
    // the screen is a child of the environment's window.
    BundleController* bundles = nullptr;
    FilterController* filter = nullptr;
    BundlesPage* screen = nullptr;

    BundlesListWidget* list() const { return screen->list(); }
    // True before a load has begun as well as after it has ended. Where a reload is expected,
    // tests therefore combine it with a second condition, such as a higher number of requests.
    bool idle() const { return !bundles->infinitePagination().isLoading.get(); }
    // The repository notes the paging of each list request, so its length is the number of
    // requests so far, failed ones included.
    int listRequests() const { return int(repo->listPages.size()); }

    // The bundles screen as the home screen shows it, for a signed-in user of `role`.
    void open(UserRole role, QSize size = QSize(1000, 700)) {
        env->auth->currentUser.set(test_support::signedInUser(role));
        auto& controllers = ControllerRegistry::instance();
        bundles = controllers.put(std::make_unique<BundleController>(ServiceRegistry::instance()), env->window.get());
        filter = controllers.put(std::make_unique<FilterController>(), env->window.get());
        env->window->resize(size);
        screen = new BundlesPage(BundleType::reports, env->window.get());
        screen->setGeometry(env->window->rect());
        screen->show();
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    void search(const QString& text) {
        QLineEdit* line = screen->appbar()->searchField()->lineEdit();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Opens the screen on `today` bundles changed today and `yesterday` changed yesterday.
    void openOnTwoDays(int today, int yesterday) {
        QList<BundleEntity> bundles = page(1, today, env->now);
        for (int n = today + 1; n <= today + yesterday; ++n)
            bundles << bundle(n, env->now, 24 * 60 + n);
        repo->pages = {bundles};
        open(UserRole::SUPER_ADMIN);
    }
    // The day headings in order.
    QList<QModelIndex> headings() const {
        QList<QModelIndex> found;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            if (list()->model()->index(row, 0).data(TileRoles::heading).toBool())
                found << list()->model()->index(row, 0);
        return found;
    }
    // The tiles in reading order, the create tile among them.
    QList<QModelIndex> tiles() const {
        QList<QModelIndex> found;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            if (!list()->model()->index(row, 0).data(TileRoles::heading).toBool())
                found << list()->model()->index(row, 0);
        return found;
    }
    QStringList folderNames() const {
        QStringList names;
        for (const QModelIndex& tile : tiles())
            if (tile.data(FolderTileRoles::kind).toInt() == int(FolderTileRoles::Kind::folder))
                names << tile.data(Qt::DisplayRole).toString();
        return names;
    }
    QModelIndex createTile() const { return tileOfKey(list(), QStringLiteral("add")); }
    // The keyboard on `tile`: the grid has the focus and the tile is current.
    void focusTile(const QModelIndex& tile) const {
        list()->setFocus();
        list()->setCurrentIndex(tile);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        // The signed-in user's controllers hold what they looked up; the bundle module is the
        // in-memory one.
        ServiceRegistry::instance().reset();
        repo = FakeBundleRepository::install(ServiceRegistry::instance());
    }
    void cleanup() {
        closeDialogs();
        AppDialogs::setCreateBundleNameFactory({});
        screen = nullptr;
        bundles = nullptr;
        filter = nullptr;
        env.reset();
        repo.reset();
    }

    void nothingThereShowsThePlaceholderAndTheCreateTileUnderToday() {
        open(UserRole::ADMIN);
        QCOMPARE(list()->state(), BundlesListWidget::State::empty);
        QVERIFY(list()->emptyPlaceholder()->isVisible());
        QCOMPARE(list()->emptyPlaceholder()->textLabel()->text(), translate("no_bundles"));
        QCOMPARE(headingTexts(list()), QStringList{DateTimeUtils::formatLongDate(env->now.date())});
        QCOMPARE(list()->folderModel()->sectionDate(0), env->now.date());
        QCOMPARE(tileTexts(list()), QStringList{translate("create_new_bundle")});
        QVERIFY(list()->viewport()->rect().contains(list()->visualRect(createTile())));
        // The placeholder comes first, the day under it.
        const QModelIndex heading = list()->model()->index(list()->folderModel()->sections().first().headingRow, 0);
        QVERIFY(list()->visualRect(heading).top() >
                list()->emptyPlaceholder()->mapTo(list()->viewport(), QPoint(0, list()->emptyPlaceholder()->height())).y());
    }

    void theCreateTileOnlyWithoutSearchAndFilter() {
        repo->pageFor = [this](const GetBundlesParams& params, InfinitePaginationParams paging) {
            const bool matching = !params.search || params.search->isEmpty() ||
                                  QStringLiteral("Bundle 1").contains(*params.search, Qt::CaseInsensitive);
            return Result<QList<BundleEntity>>(paging.currentPage == 1 && matching ? page(1, 1, env->now)
                                                                                   : QList<BundleEntity>());
        };
        open(UserRole::ADMIN);
        QVERIFY(createTile().isValid());

        search(QStringLiteral("bUNDLE"));
        QCOMPARE(list()->state(), BundlesListWidget::State::list);
        QCOMPARE(headingTexts(list()).size(), 1);
        QVERIFY(!createTile().isValid());
        // The match is bold in the name, in the name's own letters.
        const QModelIndex found = tiles().first();
        QCOMPARE(FolderTileDelegate::namePieces(found.data(Qt::DisplayRole).toString(),
                                                found.data(FolderTileRoles::searchText).toString()),
                 (QList<TextPiece>{{"", false}, {"Bundle", true}, {" 1", false}}));

        screen->appbar()->searchField()->lineEdit()->clear();
        search(QStringLiteral("zz"));
        QCOMPARE(list()->state(), BundlesListWidget::State::noResult);
        QVERIFY(list()->noSearchPlaceholder()->isVisible());
        QVERIFY(list()->noSearchPlaceholder()->mainLabel()->text().contains(QStringLiteral("zz")));
        QVERIFY(headingTexts(list()).isEmpty());

        // Emptying the field drops the search: the create tile is back, the names plain.
        screen->appbar()->searchField()->lineEdit()->clear();
        QTRY_VERIFY_WITH_TIMEOUT(idle() && !headingTexts(list()).isEmpty(), 5000);
        QVERIFY(createTile().isValid());
        QVERIFY(tileOfText(list(), QStringLiteral("Bundle 1")).data(FolderTileRoles::searchText).toString().isEmpty());

        filter->hasActiveFilters.set(true);
        QVERIFY(!createTile().isValid());
        QCOMPARE(tiles().size(), 1);
    }

    void aTallWindowFillsPageByPageWithoutDuplicates() {
        // Four pages of 50 and a short fifth: one page of ten columns does not fill 1600 × 1500.
        repo->pageFor = [this](const GetBundlesParams&, InfinitePaginationParams paging) {
            const int first = (paging.currentPage - 1) * paging.perPage + 1;
            return Result<QList<BundleEntity>>(paging.currentPage <= 4 ? page(first, paging.perPage, env->now)
                                               : paging.currentPage == 5 ? page(first, 10, env->now)
                                                                         : QList<BundleEntity>());
        };
        open(UserRole::ADMIN, QSize(1600, 1500));
        QScrollBar* bar = list()->verticalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(idle() && (bar->maximum() > 0 || bundles->infinitePagination().isLastPage()), 10000);
        QVERIFY2(listRequests() >= 2, "the first page alone does not fill the window");
        for (qsizetype i = 0; i < repo->listPages.size(); ++i) {
            QCOMPARE(repo->listPages[i].currentPage, int(i) + 1);
            QCOMPARE(repo->listPages[i].perPage, BundleController::perPage);
        }
        const QStringList names = folderNames();
        const QSet<QString> seen(names.begin(), names.end());
        QCOMPARE(names.size(), qsizetype(50) * listRequests());
        QCOMPARE(seen.size(), names.size());
        QVERIFY(bar->maximum() > 0);
    }

    // F5 reloads the list from its first page; the user stays where they were: the same tile
    // current and the same tile at the top, even when it lies pages down. A page that comes in
    // while they scroll moves nothing either.
    void theRefreshAndLaterPagesKeepThePlaceAndTheFocus() {
        // Five a day, newest first: four pages of 50 and a short fifth.
        repo->pageFor = [this](const GetBundlesParams&, InfinitePaginationParams paging) {
            QList<BundleEntity> bundles;
            const int first = (paging.currentPage - 1) * paging.perPage + 1;
            const int count = paging.currentPage <= 4 ? paging.perPage : paging.currentPage == 5 ? 10 : 0;
            for (int n = first; n < first + count; ++n)
                bundles << bundle(n, env->now, (n / 5) * 24 * 60 + n);
            return Result<QList<BundleEntity>>(bundles);
        };
        open(UserRole::ADMIN);
        QScrollBar* bar = list()->verticalScrollBar();
        // Down into the second page, keyboard on one of its tiles.
        while (folderNames().size() < 100) {
            bar->setValue(bar->maximum());
            QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        }
        const QModelIndex target = tileOfText(list(), QStringLiteral("Bundle 72"));
        focusTile(target);
        list()->scrollTo(target, QAbstractItemView::PositionAtTop);
        const int value = bar->value();
        const QRect before = list()->visualRect(target);
        const int requests = listRequests();
        QVERIFY(value > 0);

        screen->refreshList(); // what F5 on the home screen and the refresh button do
        QTRY_VERIFY_WITH_TIMEOUT(listRequests() >= requests + 2 && idle(), 5000);
        QCOMPARE(repo->listPages.at(requests).currentPage, 1);
        QCOMPARE(list()->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("Bundle 72"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list()));
        QCOMPARE(list()->visualRect(list()->currentIndex()), before);
        QCOMPARE(bar->value(), value);

        // The next page arrives under what is shown.
        const int shown = int(folderNames().size());
        QVERIFY(bundles->infinitePagination().loadNextPage());
        QTRY_VERIFY_WITH_TIMEOUT(idle() && folderNames().size() > shown, 5000);
        QCOMPARE(list()->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("Bundle 72"));
        QCOMPARE(list()->visualRect(list()->currentIndex()), before);
        QCOMPARE(bar->value(), value);
    }

    void aFailedFirstPageShowsTheFailureAndRetryReloads() {
        repo->failing << QStringLiteral("getBundles");
        repo->pages = {page(1, 3, env->now)};
        open(UserRole::ADMIN);
        QCOMPARE(list()->state(), BundlesListWidget::State::failure);
        LoadFailurePlaceholder* failure = list()->failurePlaceholder();
        QVERIFY(failure->isVisible());
        QVERIFY(!list()->emptyPlaceholder()->isVisible());
        QCOMPARE(failure->messageLabel()->text(), translateIfKey(repo->failureKey));
        const int before = listRequests();

        repo->failing.clear();
        QTest::mouseClick(failure->retryButton(), Qt::LeftButton, {}, failure->retryButton()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(idle() && list()->state() == BundlesListWidget::State::list, 5000);
        QCOMPARE(listRequests(), before + 1);
        QCOMPARE(repo->listPages.last().currentPage, 1);
        QVERIFY(!failure->isVisible());
        QCOMPARE(folderNames().size(), 3);
    }

    void onlyASupervisorMayDeleteAndSeesArchivedPictures_data() {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("mayDelete");
        QTest::newRow("supervisor") << UserRole::SUPER_ADMIN << true;
        QTest::newRow("admin") << UserRole::ADMIN << false;
    }
    void onlyASupervisorMayDeleteAndSeesArchivedPictures() {
        QFETCH(UserRole, role);
        QFETCH(bool, mayDelete);
        BundleEntity archived = bundle(1, env->now, 1);
        archived.hasBroken = true;
        archived.hasTrashed = true;
        repo->pages = {{archived}};
        open(role);
        const QModelIndex tile = tileOfText(list(), QStringLiteral("Bundle 1"));
        QCOMPARE(tile.data(FolderTileRoles::mayDelete).toBool(), mayDelete);
        QList<BundleTag::Kind> kinds;
        for (const BundleTag& tag : tile.data(FolderTileRoles::tags).value<QList<BundleTag>>())
            kinds << tag.kind;
        QCOMPARE(kinds, mayDelete ? (QList<BundleTag::Kind>{BundleTag::Kind::broken, BundleTag::Kind::deleted})
                                  : (QList<BundleTag::Kind>{BundleTag::Kind::broken}));
        // The × is there to press only for whoever may delete; elsewhere the spot opens.
        QStyleOptionViewItem option;
        option.rect = list()->visualRect(tile);
        QCOMPARE(list()->tileDelegate()->partAt(option, tile, FolderTileDelegate::closeRect(option.rect).center()),
                 mayDelete ? FolderTileDelegate::closePart : FolderTileDelegate::body);
        // The screen reader hears the states.
        QVERIFY(tile.data(Qt::AccessibleDescriptionRole).toString().contains(translate(BundleTag::of(archived, true).first().textKey())));
        focusTile(tile);
        press(Qt::Key_Delete);
        QCOMPARE(screen->actions()->confirmation() != nullptr, mayDelete);
    }

    void aRefusedDeleteKeepsTheQuestionAndSaysSo() {
        repo->pages = {page(1, 2, env->now)};
        repo->failing << QStringLiteral("deleteBundle");
        repo->failureKey = QStringLiteral("apiError_forbidden");
        open(UserRole::SUPER_ADMIN);
        search(QStringLiteral("Bundle"));
        const QModelIndex tile = tileOfText(list(), QStringLiteral("Bundle 1"));
        QVERIFY(clickTile(list(), tile, FolderTileDelegate::closeRect(list()->visualRect(tile))));
        DeleteConfirmWidget* confirm = screen->actions()->confirmation();
        QVERIFY(confirm);
        QCOMPARE(confirm->questionLabel()->text(), translate("are_you_sure_folder"));
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton, {}, confirm->deleteButton()->rect().center());
        // The server's own reason, not a generic one.
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("apiError_forbidden"), 5000);
        QVERIFY(screen->actions()->confirmation());
        QCOMPARE(AppDialogs::openDialogs().size(), 2);
        AppDialogs::openDialogs().last()->finish();
        QCOMPARE(topContent(), static_cast<QWidget*>(confirm));

        // Accepted: the question closes and the list reloads with the search still in force.
        repo->failing.clear();
        const int before = listRequests();
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton, {}, confirm->deleteButton()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 5000);
        QCOMPARE(repo->calls.count(QStringLiteral("deleteBundle Bundle 1")), 2);
        QTRY_VERIFY_WITH_TIMEOUT(listRequests() == before + 1 && idle(), 5000);
        QCOMPARE(repo->listFilters.last().search, std::optional<QString>(QStringLiteral("Bundle")));
    }

    void pressesDuringTheRingOpenOneWindow() {
        BundleEntity archived = bundle(1, env->now, 1);
        archived.hasTrashed = true;
        repo->pages = {{archived}};
        open(UserRole::ADMIN);
        const QModelIndex tile = tileOfText(list(), QStringLiteral("Bundle 1"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(clickTile(list(), tile, FolderTileDelegate::folderRect(list()->visualRect(tile))));
        QCOMPARE(AppDialogs::openDialogs().size(), 1);
        QVERIFY(list()->isOpening(tile));
        BundlePicturesPage* window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->bundleName(), QStringLiteral("Bundle 1"));
        QVERIFY(bundles->bundleHasTrashed.get());
        QCOMPARE(bundles->renameController()->text(), QStringLiteral("Bundle 1"));
        ZELMO_VERIFY_RETRANSLATED(AppDialogs::openDialogs().last(), "de");
    }

    void theKeyboardMovesAcrossTheDays() {
        // Today three bundles, yesterday twelve: two rows of six on a window 1000 wide.
        openOnTwoDays(3, 12);
        QCOMPARE(headingTexts(list()).size(), 2);
        const QList<QModelIndex> tiles = this->tiles();
        QCOMPARE(tiles.size(), 16);
        QCOMPARE(tiles[0], createTile());
        const int perRow = list()->gridLayout().columns();
        QCOMPARE(perRow, (list()->viewport()->width() - 2 * DayGroupedFolderList::sideMargin) /
                             FolderTileDelegate::tileWidth);
        QVERIFY2(perRow >= 4 && perRow < 12, "the test needs yesterday's tiles in two rows");
        const auto at = [&tiles](int index) { return tiles[index]; };
        // Where the keyboard is: the grid holds the focus, the tile is current.
        const auto focused = [this]() -> QModelIndex {
            return QApplication::focusWidget() == list() ? list()->currentIndex() : QModelIndex();
        };

        focusTile(at(0));
        press(Qt::Key_Left);
        QCOMPARE(focused(), at(0));
        press(Qt::Key_Right);
        QCOMPARE(focused(), at(1));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        press(Qt::Key_Right); // from the last of today to the first of yesterday
        QCOMPARE(focused(), at(4));
        focusTile(at(2));
        press(Qt::Key_Down); // yesterday's first row, the tile under it
        QCOMPARE(focused(), at(6));
        press(Qt::Key_Down);
        QCOMPARE(focused(), at(6 + perRow));
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(focused(), at(2));
        press(Qt::Key_End);
        QCOMPARE(focused(), at(15));
        press(Qt::Key_PageUp); // a page goes up across the day's heading
        QVERIFY(focused().isValid() && focused().row() < at(4).row());
        press(Qt::Key_PageDown);
        QVERIFY(focused().isValid() && focused().row() >= at(4).row());
        press(Qt::Key_Home);
        QCOMPARE(focused(), at(0));

        // With the filter open, Tab goes through the panel before it reaches the tiles.
        filter->isFilterOpen.set(true);
        QTRY_VERIFY_WITH_TIMEOUT(screen->filterPanel()->isVisible(), 2000);
        screen->filterPanel()->menu()->applyButton()->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(focused(), at(0));
        screen->filterButton()->setFocus();
        press(Qt::Key_Tab);
        QVERIFY(screen->filterPanel()->isAncestorOf(QApplication::focusWidget()));
        filter->isFilterOpen.set(false);

        // Delete asks; Enter opens; Ctrl+N starts a new bundle, which reloads when done.
        focusTile(at(1));
        press(Qt::Key_Delete);
        QVERIFY(screen->actions()->confirmation());
        closeDialogs();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->actions()->confirmation(), 5000);
        focusTile(at(1));
        press(Qt::Key_Return);
        QVERIFY(openWindow());
        closeDialogs();

        int flows = 0;
        std::function<void()> finish;
        AppDialogs::setCreateBundleNameFactory([&flows, &finish](std::function<void()> onDone) -> QWidget* {
            ++flows;
            finish = std::move(onDone);
            return new QLabel(QStringLiteral("naming"));
        });
        const int before = listRequests();
        focusTile(at(3));
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(flows, 1);
        QCOMPARE(AppDialogs::openDialogs().size(), 1);
        // Not while a dialog is open.
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(flows, 1);
        QCOMPARE(listRequests(), before);
        closeDialogs();
        finish(); // the new bundle's pictures are up
        QTRY_VERIFY_WITH_TIMEOUT(listRequests() == before + 1 && idle(), 5000);
        // The reload made the rows anew; the create tile starts the same dialog.
        focusTile(createTile());
        press(Qt::Key_Space);
        QCOMPARE(flows, 2);
    }

    // A click on a day's heading gives the grid the focus but no current tile yet: the first key
    // already goes where it says.
    void theFirstKeyAfterAClickOnAHeading_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tile");
        QTest::newRow("End") << int(Qt::Key_End) << 15;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << 0;
    }
    void theFirstKeyAfterAClickOnAHeading() {
        QFETCH(int, key);
        QFETCH(int, tile);
        openOnTwoDays(3, 12);
        const QList<QModelIndex> tiles = this->tiles();
        QCOMPARE(tiles.size(), 16);
        QCOMPARE(headings().size(), 2);
        const QModelIndex heading = headings().first();
        list()->selectionModel()->clearCurrentIndex();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(heading).center());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(list()), 2000);
        QVERIFY(!list()->currentIndex().isValid());
        press(key);
        QCOMPARE(list()->currentIndex(), tiles[tile]);
    }

    // Going back up to the first row of a day shows the day's heading above it.
    void goingUpShowsTheDaysHeading() {
        openOnTwoDays(24, 25);
        const QList<QModelIndex> headings = this->headings();
        QCOMPARE(headings.size(), 2);
        const QList<QModelIndex> tiles = this->tiles();
        const int perRow = list()->gridLayout().columns();
        focusTile(tiles[1]);
        press(Qt::Key_End);
        QCOMPARE(list()->currentIndex(), tiles.last());
        // Up row by row to yesterday's first row (tiles 25 to 49).
        for (int rows = 0; rows < 20 && list()->currentIndex().row() - headings[1].row() > perRow; ++rows)
            press(Qt::Key_Up);
        QVERIFY(list()->currentIndex().row() > headings[1].row());
        QVERIFY(list()->visualRect(headings[1]).top() >= 0);
        press(Qt::Key_Home);
        QCOMPARE(list()->currentIndex(), tiles[0]);
        QCOMPARE(list()->verticalScrollBar()->value(), 0);
    }

    void theFilterButtonOpensThePanel() {
        open(UserRole::ADMIN);
        RoundIconWidget* button = screen->filterButton();
        QCOMPARE(button->model().color, std::optional<QColor>(FilterToggleButton::closedColor));
        QVERIFY(!screen->filterPanel()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(filter->isFilterOpen.get());
        QVERIFY(screen->filterPanel()->isVisible());
        QCOMPARE(button->model().color, std::optional<QColor>(QColor(Qt::black)));
        // Left of the open panel, clear of its heading.
        QTRY_COMPARE_WITH_TIMEOUT(button->geometry().right() + 1 + FilterToggleButton::panelGap,
                                  screen->filterPanel()->geometry().left(), 2000);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(!filter->isFilterOpen.get());
        QTRY_COMPARE_WITH_TIMEOUT(button->geometry().topRight().x(), screen->width() - FilterToggleButton::right - 1,
                                  2000);
    }

    void everyTextRetranslates() {
        BundleEntity broken = bundle(1, env->now, 1);
        broken.hasBroken = true;
        repo->pages = {{broken}};
        open(UserRole::SUPER_ADMIN);
        filter->isFilterOpen.set(true);
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "de");
        QCOMPARE(headingTexts(list()).first(), DateTimeUtils::formatLongDate(env->now.date()));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "hr");
        search(QStringLiteral("zz"));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "en");
    }
};

QTEST_MAIN(TestBundlesPage)
#include "tst_bundles_page.moc"
