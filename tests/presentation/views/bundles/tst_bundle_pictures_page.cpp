// The bundle window and its archive over the in-memory bundle repository: what they show,
// what each action sends, and that a failure is shown and keeps the window as it was.
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/file_utils.h"
#include "support/accessibility_check.h"
#include "support/app_test_world.h"
#include "presentation/views/bundles/add_images_button_widget.h"
#include "presentation/views/bundles/archive_page.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/image_preview_page.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "presentation/views/bundles/picture_tile_delegate.h"
#include "presentation/views/bundles/picture_tile_roles.h"
#include "support/fake_bundle_repository.h"
#include "support/retranslation_check.h"
#include "support/signed_in_user.h"
#include "support/tile_grid_probe.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using app_test::World;
using test_support::clickTile;

// Lets the role be a test data column, which stores its values by meta type.
Q_DECLARE_METATYPE(UserRole)

namespace {
// Both flags have three states: true, false and not given. The defaults describe a picture that is
// not broken and about whose solving nothing is known.
PictureEntity picture(const QString& name, std::optional<bool> broke = false, std::optional<bool> solved = std::nullopt) {
    PictureEntity entity;
    entity.name = name;
    entity.imageUrl = QStringLiteral("http://127.0.0.1:1/v1/img/b/") + name;
    entity.broke = broke;
    entity.isSolved = solved;
    return entity;
}

// The last open dialog is the one on top. With no dialog open the result is null, which topOf
// passes on.
QWidget* topContent() {
    const auto dialogs = AppDialogs::openDialogs();
    return dialogs.isEmpty() ? nullptr : dialogs.last()->content();
}

// Closes the warning on top, as its OK button does.
void closeWarning() {
    const auto dialogs = AppDialogs::openDialogs();
    if (!dialogs.isEmpty())
        dialogs.last()->finish();
}

template <typename T> T* topOf() {
    QWidget* content = topContent();
    auto* direct = qobject_cast<T*>(content);
    return direct || !content ? direct : content->findChild<T*>();
}

int tileCount(const PictureGridWidget* grid) {
    return grid->model()->rowCount();
}

bool isMarked(const PictureGridWidget* grid, int index) {
    return grid->tileAt(index).data(PictureTileRoles::marked).toBool();
}

// Presses a tile's control (its × or its mark) as the pointer would.
bool clickPart(PictureGridWidget* grid, int index, QRect (*part)(const QRect&)) {
    const QModelIndex tile = grid->tileAt(index);
    grid->scrollTo(tile);
    return clickTile(grid, tile, part(grid->visualRect(tile)));
}
} // namespace

class TestBundlePicturesPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeBundleRepository> repo;
    // Not owned here: the controller registry takes the object over, and put hands back this
    // pointer to it.
    BundleController* bundles = nullptr;
    // Becomes null by itself when the window is destroyed, so tests wait for !page to see that it
    // has closed.
    QPointer<BundlePicturesPage> page;

    BundleEntity bundle(bool hasBroken = false) const {
        BundleEntity entity;
        entity.id = QStringLiteral("id1");
        entity.name = QStringLiteral("B");
        entity.count = 3;
        entity.hasBroken = hasBroken;
        return entity;
    }
    // The window as the bundles screen opens it, for a signed-in user of `role`.
    void open(BundleEntity entity, UserRole role = UserRole::ADMIN) {
        env->auth->currentUser.set(test_support::signedInUser(role));
        bundles = ControllerRegistry::instance().put(std::make_unique<BundleController>(ServiceRegistry::instance()),
                                                     env->window.get());
        page = new BundlePicturesPage(*bundles, std::move(entity), BundleType::reports);
        AppDialogs::openWindowPopUp(page, {});
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        QTRY_COMPARE_WITH_TIMEOUT(tileCount(page->grid()), int(repo->pictures.value(QStringLiteral("B")).size()), 5000);
    }
    int callsOf(const QString& operation) const { return int(repo->calls.filter(operation).size()); }
    static void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(widget, Qt::Key(key), modifiers);
    }
    void confirm() {
        auto* question = topOf<DeleteConfirmWidget>();
        QVERIFY(question);
        question->deleteButton()->click();
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ServiceRegistry::instance().reset();
        repo = FakeBundleRepository::install(ServiceRegistry::instance());
        repo->pictures.insert(QStringLiteral("B"), {picture("a.jpg", true, false), picture("b.jpg", true, true),
                                                    picture("c.png")});
    }
    void cleanup() {
        FileUtils::setImagePicker({});
        page = nullptr;
        bundles = nullptr;
        env.reset();
        repo.reset();
    }

    void opensWithTilesTagsFiguresAndTheFocusOnTheGrid() {
        open(bundle(true));
        QCOMPARE(repo->calls.filter(QStringLiteral("getBundlePictures")), QStringList{"getBundlePictures B false"});
        PictureGridWidget* grid = page->grid();
        QCOMPARE(test_support::tileTexts(grid), (QStringList{"a.jpg", "b.jpg", "c.png"}));
        const auto tagsOf = [grid](int index) { return PictureTileDelegate::tagsOf(grid->tileAt(index)); };
        QCOMPARE(tagsOf(0), (QList<PictureTag>{{PictureTag::Kind::broken, PictureTag::nearLeft}}));
        QCOMPARE(tagsOf(1), (QList<PictureTag>{{PictureTag::Kind::solved, PictureTag::nearLeft}}));
        QVERIFY(tagsOf(2).isEmpty());
        // A screen reader hears the states with the name.
        QCOMPARE(grid->tileAt(0).data(Qt::AccessibleDescriptionRole).toString(), translate("broken"));
        QCOMPARE(grid->tileAt(1).data(Qt::AccessibleDescriptionRole).toString(), translate("solved"));
        QVERIFY(page->figuresLabel()->text().contains(translate("open_broken_count").arg(1)));
        QVERIFY(page->figuresLabel()->text().contains(translate("solved_count").arg(1)));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(grid), 5000);
        QCOMPARE(grid->focusedIndex(), 0);
        QVERIFY(page->solveButton()->isVisible());
        QVERIFY(!page->archiveButton()->isVisible());
        QCOMPARE(grid->accessibleName(), translate("pictures"));
        ZELMO_VERIFY_ACCESSIBLE(page);
        ZELMO_VERIFY_RETRANSLATED(AppDialogs::openDialogs().last(), "de");
    }

    void picturesThatComeLateStillGetTheKeys() {
        env->auth->currentUser.set(test_support::signedInUser(UserRole::ADMIN));
        bundles = ControllerRegistry::instance().put(std::make_unique<BundleController>(ServiceRegistry::instance()),
                                                     env->window.get());
        repo->gate.shut();
        page = new BundlePicturesPage(*bundles, bundle(), BundleType::reports);
        AppDialogs::openWindowPopUp(page, {});
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(page->grid()), 5000);
        repo->gate.open();
        QTRY_COMPARE_WITH_TIMEOUT(tileCount(page->grid()), 3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(page->grid()->focusedIndex(), 0, 5000);
        press(page->grid(), Qt::Key_Right);
        QCOMPARE(page->grid()->focusedIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->grid()));
    }

    void renameAndDeleteBelongToTheSupervisor_data() {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("administrator") << UserRole::ADMIN << false;
        QTest::newRow("supervisor") << UserRole::SUPER_ADMIN << true;
    }
    void renameAndDeleteBelongToTheSupervisor() {
        QFETCH(UserRole, role);
        QFETCH(bool, shown);
        // init and cleanup run around each data row, so both roles start with a window of their
        // own.
        open(bundle(), role);
        QCOMPARE(page->renameButton()->isVisible(), shown);
        QCOMPARE(page->deleteButton()->isVisible(), shown);
    }

    void solvingHidesTheButtonForGoodAndAFailureSaysWhy() {
        open(bundle(true));
        // Operations are named here as they are in the call log. The entry stays in force until
        // the list is cleared.
        repo->failing << QStringLiteral("solveBundle");
        page->solveBundle();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        QVERIFY(page->solveButton()->isVisible());
        closeWarning();

        repo->failing.clear();
        page->solveBundle();
        QTRY_VERIFY_WITH_TIMEOUT(!page->solveButton()->isVisible(), 5000);
        // The refused attempt is logged too, so one failure and one success make two calls.
        QCOMPARE(callsOf(QStringLiteral("solveBundle B")), 2);
        QVERIFY(bundles->bundleSolved);
        // The list reloads and the pictures with it.
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("getBundlePictures B false")), 2, 5000);
    }

    // The solve button's label unfolds readable under the pointer, in every language.
    void theSolveLabelUnfoldsReadable_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"en", "de", "hr"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void theSolveLabelUnfoldsReadable() {
        QFETCH(QString, code);
        Localization::instance().setLanguage(code);
        open(bundle(true));
        auto* solve = page->findChild<BundleTagWidget*>(QStringLiteral("solveBundleButton"));
        QVERIFY(solve && solve->isVisible());
        QWidget* anchor = solve->hovered()->anchor();
        QWidget* window = anchor->window();
        const QPoint onAnchor = anchor->mapTo(window, anchor->rect().center());
        QTest::mouseMove(window, onAnchor);
        QTRY_VERIFY_WITH_TIMEOUT(solve->hovered()->popup() && solve->hovered()->popup()->isVisible(), 2000);
        QTest::mouseMove(window, onAnchor + QPoint(-3, 1));
        QLabel* label = solve->textLabel();
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * BundleTagWidget::pillPadding;
        QTRY_VERIFY2_WITH_TIMEOUT(solve->hovered()->popup()->width() >= needed,
                                  qPrintable(QStringLiteral("%1 < %2").arg(solve->hovered()->popup()->width()).arg(needed)), 2000);
        QVERIFY(label->width() >= needed);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void markedPicturesGoToTheArchiveInOneRequest() {
        open(bundle(true));
        PictureGridWidget* grid = page->grid();
        QVERIFY(clickTile(grid, grid->tileAt(2), {}, Qt::ControlModifier));
        QVERIFY(clickTile(grid, grid->tileAt(0), {}, Qt::ControlModifier));
        QVERIFY(isMarked(grid, 0) && isMarked(grid, 2) && !isMarked(grid, 1));
        QVERIFY(AppDialogs::openDialogs().size() == 1); // Ctrl-press marks, it opens nothing
        QVERIFY(!grid->isOpening(grid->tileAt(0)));
        grid->setCurrentIndex(grid->tileAt(1));
        press(grid, Qt::Key_Delete);
        auto* question = topOf<DeleteConfirmWidget>();
        QVERIFY(question);
        QCOMPARE(question->questionLabel()->text(), translate("are_you_sure_files").arg(2));

        repo->failing << QStringLiteral("trashBundlePictures");
        confirm();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        closeWarning();
        QVERIFY(topOf<DeleteConfirmWidget>()); // the question stays for another try
        QVERIFY(!bundles->bundleHasTrashed.get());

        repo->failing.clear();
        repo->pictures[QStringLiteral("B")] = {picture("b.jpg", true, true)};
        confirm();
        QTRY_VERIFY_WITH_TIMEOUT(page && tileCount(page->grid()) == 1, 5000);
        QCOMPARE(repo->calls.filter(QStringLiteral("trashBundlePictures")).last(),
                 QStringLiteral("trashBundlePictures B c.png,a.jpg"));
        QVERIFY(bundles->bundleHasTrashed.get());
        QVERIFY(page->archiveButton()->isVisible());
        QVERIFY(page->grid()->selection().isEmpty());
        QVERIFY(!topOf<DeleteConfirmWidget>());
    }

    // A bundle of 10,000 pictures: a range marked with Shift far down goes to the archive in
    // one request, in the grid's order, and the window shows the rest.
    void aRangeOfABigBundleGoesToTheArchiveInOneRequest() {
        QList<PictureEntity> many;
        for (int i = 0; i < 10000; ++i)
            many << picture(QStringLiteral("p%1.jpg").arg(i));
        repo->pictures.insert(QStringLiteral("B"), many);
        open(bundle());
        PictureGridWidget* grid = page->grid();
        QVERIFY(clickTile(grid, grid->tileAt(9000), {}, Qt::ControlModifier));
        QVERIFY(clickTile(grid, grid->tileAt(9004), {}, Qt::ShiftModifier));
        QCOMPARE(grid->selection().size(), 5);
        QCOMPARE(AppDialogs::openDialogs().size(), 1); // marking opened no preview
        press(grid, Qt::Key_Delete);
        QCOMPARE(topOf<DeleteConfirmWidget>()->questionLabel()->text(), translate("are_you_sure_files").arg(5));
        QStringList names;
        for (int i = 9000; i <= 9004; ++i)
            names << QStringLiteral("p%1.jpg").arg(i);
        many.remove(9000, 5);
        repo->pictures[QStringLiteral("B")] = many;
        confirm();
        QTRY_COMPARE_WITH_TIMEOUT(tileCount(grid), 9995, 5000);
        QCOMPARE(repo->calls.filter(QStringLiteral("trashBundlePictures")).last(),
                 QStringLiteral("trashBundlePictures B ") + names.join(QLatin1Char(',')));
        QVERIFY(grid->selection().isEmpty());
        // No tile is a widget.
        QVERIFY(grid->findChildren<QWidget*>().size() < 10);
    }

    void archivingTheOnlyPictureClosesTheWindow() {
        repo->pictures[QStringLiteral("B")] = {picture("only.jpg")};
        open(bundle());
        QVERIFY(clickPart(page->grid(), 0, &PictureTileDelegate::closeRect));
        QCOMPARE(topOf<DeleteConfirmWidget>()->questionLabel()->text(), translate("are_you_sure_file"));
        repo->pictures[QStringLiteral("B")] = {};
        confirm();
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
        QCOMPARE(callsOf(QStringLiteral("trashBundlePictures B only.jpg")), 1);
    }

    void aPictureWithoutNameOffersNoArchive() {
        repo->pictures[QStringLiteral("B")] = {picture(QString())};
        open(bundle());
        PictureGridWidget* grid = page->grid();
        QVERIFY(!grid->tileAt(0).data(PictureTileRoles::mayArchive).toBool());
        grid->setCurrentIndex(grid->tileAt(0));
        press(grid, Qt::Key_Delete);
        press(grid, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(page->grid()->selection().isEmpty());
        QCOMPARE(AppDialogs::openDialogs().size(), 1);
    }

    void aRenameFromTheTitleIsUsedByLaterActions() {
        open(bundle(true), UserRole::SUPER_ADMIN);
        page->renameFromTitle(QStringLiteral("  "));
        page->renameFromTitle(QStringLiteral("B"));
        QTest::qWait(50);
        QCOMPARE(callsOf(QStringLiteral("renameBundle")), 0);
        // The server keeps the pictures under the new name, at new addresses.
        QList<PictureEntity> renamed;
        for (PictureEntity moved : repo->pictures.value(QStringLiteral("B"))) {
            moved.imageUrl.replace(QStringLiteral("/b/"), QStringLiteral("/New%20name/"));
            renamed << moved;
        }
        repo->pictures.insert(QStringLiteral("New name"), renamed);
        const QString figures = page->figuresLabel()->text();
        page->renameFromTitle(QStringLiteral(" New name "));
        QTRY_COMPARE_WITH_TIMEOUT(page->bundleName(), QStringLiteral("New name"), 5000);
        QCOMPARE(repo->calls.filter(QStringLiteral("renameBundle")), QStringList{"renameBundle B -> New name"});
        QVERIFY(page->isVisible()); // the title's rename keeps the window
        // The window shows the pictures as they are now, not an empty bundle.
        QTRY_COMPARE_WITH_TIMEOUT(page->grid()->pictures(), renamed, 5000);
        QCOMPARE(page->figuresLabel()->text(), figures);
        page->solveBundle();
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("solveBundle New name")), 1, 5000);
    }

    void theAddButtonUploadsWhatWasPickedAndIsOffMeanwhile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
        open(bundle());
        int picks = 0;
        // An empty list is what a cancelled picker returns. The counter proves that the picker was
        // really asked, since the missing request alone would not.
        FileUtils::setImagePicker([&picks](QWidget*) {
            ++picks;
            return QStringList{};
        });
        page->addButton()->click();
        QCOMPARE(picks, 1);
        QCOMPARE(callsOf(QStringLiteral("saveBundle")), 0); // cancelled: nothing is sent

        FileUtils::setImagePicker([path](QWidget*) { return QStringList{path}; });
        // With the gate shut the upload stays under way, which leaves time to look at the button
        // and the progress display.
        repo->gate.shut();
        page->addButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("saveBundle B [x.png]")), 1, 5000);
        QVERIFY(page->addButton()->isUploading());
        QVERIFY(!page->addButton()->isEnabled());
        QVERIFY(topOf<TransferProgressWidget>()); // the bytes sent, with a cancel
        // A second press during the upload must not start another, so the count stays at one.
        page->addButton()->click();
        QCOMPARE(callsOf(QStringLiteral("saveBundle")), 1);
        // Read while the upload is still held back, so the reload that follows it can be
        // recognised as exactly one more.
        const int loads = callsOf(QStringLiteral("getBundlePictures B false"));
        repo->gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(page->addButton()->isEnabled(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("getBundlePictures B false")), loads + 1, 5000);

        QVERIFY(!topOf<TransferProgressWidget>());

        // Dropped files take the same way; a cancelled upload says nothing.
        repo->gate.shut();
        page->addFiles({path});
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("saveBundle B [x.png]")), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(topOf<TransferProgressWidget>(), 5000);
        QTest::keyClick(topOf<TransferProgressWidget>(), Qt::Key_Escape);
        // The button comes back although the gate is still shut: cancelling does not wait for the
        // server.
        QTRY_VERIFY_WITH_TIMEOUT(page->addButton()->isEnabled(), 5000);
        QVERIFY(repo->uploadTransfers.last()->isCancelled());
        QTest::qWait(50);
        QCOMPARE(env->warningText(), QString());
        // Lets go of what is still held at the gate before cleanup takes the environment down.
        repo->gate.open();
    }

    void thePreviewOpensOnThePressedPicture() {
        open(bundle(true));
        QVERIFY(clickTile(page->grid(), page->grid()->tileAt(1)));
        QTRY_VERIFY_WITH_TIMEOUT(topOf<ImagePreviewPage>(), 5000);
        QCOMPARE(topOf<ImagePreviewPage>()->currentPosition(), 1);
        QVERIFY(page->grid()->isOpening(page->grid()->tileAt(1)));
    }

    void theArchiveRestoresMarkedPicturesInTheOrderMarked() {
        repo->trashedPictures.insert(QStringLiteral("B"), {picture("t1.jpg"), picture("t2.jpg"), picture("t3.jpg")});
        BundleEntity entity = bundle();
        entity.hasTrashed = true;
        open(entity);
        bundles->bundleHasTrashed.set(true);
        page->openArchive();
        QTRY_VERIFY_WITH_TIMEOUT(topOf<ArchivePage>() && tileCount(topOf<ArchivePage>()->grid()) == 3, 5000);
        ArchivePage* archive = topOf<ArchivePage>();
        ZELMO_VERIFY_ACCESSIBLE(archive);
        ZELMO_VERIFY_RETRANSLATED(archive, "de");
        PictureGridWidget* grid = archive->grid();
        QCOMPARE(archive->restoreButton()->color(), QColor::fromRgba(0xFFB0B0B0));
        archive->restoreSelected(); // nothing marked: nothing sent
        QVERIFY(clickTile(grid, grid->tileAt(2)));
        QVERIFY(clickTile(grid, grid->tileAt(0)));
        QVERIFY(clickPart(grid, 1, &PictureTileDelegate::markRect));
        QVERIFY(clickPart(grid, 0, &PictureTileDelegate::markRect)); // unmarked again
        QCOMPARE(archive->restoreButton()->color(), QColor(Qt::black));
        QVERIFY(isMarked(grid, 2) && isMarked(grid, 1) && !isMarked(grid, 0));
        QVERIFY(grid->tileAt(0).data(PictureTileRoles::showsMark).toBool());

        repo->failing << QStringLiteral("restoreTrashedBundlePictures");
        archive->restoreSelected();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        closeWarning();
        QVERIFY(topOf<ArchivePage>()); // still open, marks kept
        QCOMPARE(archive->grid()->selection().names(), (QStringList{"t3.jpg", "t2.jpg"}));

        repo->failing.clear();
        archive->restoreSelected();
        QTRY_VERIFY_WITH_TIMEOUT(!topOf<ArchivePage>(), 5000);
        QCOMPARE(repo->calls.filter(QStringLiteral("restoreTrashedBundlePictures")).last(),
                 QStringLiteral("restoreTrashedBundlePictures B t3.jpg,t2.jpg"));
        QVERIFY(bundles->bundleHasTrashed.get()); // one is still archived
        QVERIFY(page->archiveButton()->isVisible());
    }

    void restoringTheWholeArchiveHidesItsButton() {
        repo->trashedPictures.insert(QStringLiteral("B"), {picture("t1.jpg"), picture("t2.jpg")});
        BundleEntity entity = bundle();
        entity.hasTrashed = true;
        open(entity);
        bundles->bundleHasTrashed.set(true);
        page->openArchive();
        QTRY_VERIFY_WITH_TIMEOUT(topOf<ArchivePage>() && tileCount(topOf<ArchivePage>()->grid()) == 2, 5000);
        ArchivePage* archive = topOf<ArchivePage>();
        press(archive->grid(), Qt::Key_A, Qt::ControlModifier);
        press(archive->grid(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!bundles->bundleHasTrashed.get(), 5000);
        QVERIFY(!page->archiveButton()->isVisible());
        QCOMPARE(repo->calls.filter(QStringLiteral("restoreTrashedBundlePictures")).last(),
                 QStringLiteral("restoreTrashedBundlePictures B t1.jpg,t2.jpg"));
    }

    // Moving pictures to the archive loses nothing: its question says so with its own button and
    // picture, while deleting the bundle keeps the delete question.
    void eachQuestionNamesWhatItDoes_data() {
        QTest::addColumn<bool>("archiving");
        QTest::addColumn<QString>("confirmKey");
        QTest::addColumn<QString>("picture");
        QTest::newRow("archive a picture") << true << "move_to_archive" << "archive.svg";
        QTest::newRow("delete the bundle") << false << "delete" << "delete.svg";
    }
    void eachQuestionNamesWhatItDoes() {
        QFETCH(bool, archiving);
        QFETCH(QString, confirmKey);
        QFETCH(QString, picture);
        open(bundle(), UserRole::SUPER_ADMIN);
        if (archiving)
            QVERIFY(clickPart(page->grid(), 0, &PictureTileDelegate::closeRect));
        else
            page->deleteButton()->click();
        auto* question = topOf<DeleteConfirmWidget>();
        QVERIFY(question);
        QCOMPARE(question->deleteButton()->label(), translate(confirmKey));
        auto* circle = question->findChild<RoundIconWidget*>(QStringLiteral("confirmCircle"));
        QVERIFY(circle);
        QVERIFY2(circle->model().icon.resource().endsWith(picture), qPrintable(circle->model().icon.resource()));
        QCOMPARE(circle->model().icon.tint(), std::optional<QColor>(Qt::white));
        Localization::instance().setLanguage(QStringLiteral("hr"));
        QCOMPARE(question->deleteButton()->label(), translate(confirmKey));
        QVERIFY(question->deleteButton()->label() != confirmKey);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void deletingTheBundleClosesTheWindowAndAFailureKeepsIt() {
        // The role matters: the delete button is not visible to an administrator.
        open(bundle(), UserRole::SUPER_ADMIN);
        page->deleteButton()->click();
        QCOMPARE(topOf<DeleteConfirmWidget>()->questionLabel()->text(), translate("are_you_sure_folder"));
        repo->failing << QStringLiteral("deleteBundle");
        confirm();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        closeWarning();
        QVERIFY(page);
        repo->failing.clear();
        confirm();
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
        QCOMPARE(callsOf(QStringLiteral("deleteBundle B")), 2);
    }

    void theDownloadMenuOffersPdfAndZip() {
        open(bundle());
        const auto& elements = page->downloadMenu()->elements();
        QCOMPARE(elements.size(), 2);
        QCOMPARE(elements[0].title, translate("as_pdf"));
        QCOMPARE(elements[1].title, translate("as_zip"));
        // Cancelling the folder picker sends nothing.
        FileUtils::setFolderPicker([](QWidget*) { return QString(); });
        // An empty path counts as a cancelled picker, so the action must end before it asks for
        // the download.
        elements[0].action();
        QTest::qWait(50);
        QCOMPARE(callsOf(QStringLiteral("downloadBundlePdf")), 0);
        // cleanup resets the image picker but not this one, so the test puts it back itself.
        FileUtils::setFolderPicker({});
    }
};

QTEST_MAIN(TestBundlePicturesPage)
#include "tst_bundle_pictures_page.moc"
