// The bundle window and its archive over the in-memory bundle repository: what they show,
// what each action sends, and that a failure is shown and keeps the window as it was.
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "presentation/utils/file_utils.h"
#include "support/app_test_world.h"
#include "presentation/views/bundles/add_images_button_widget.h"
#include "presentation/views/bundles/archive_page.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/image_preview_page.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "presentation/views/bundles/selection_mark_widget.h"
#include "support/fake_bundle_repository.h"
#include "support/retranslation_check.h"
#include "support/signed_in_user.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using app_test::World;

Q_DECLARE_METATYPE(UserRole)

namespace {
PictureEntity picture(const QString& name, std::optional<bool> broke = false, std::optional<bool> solved = std::nullopt) {
    PictureEntity entity;
    entity.name = name;
    entity.imageUrl = QStringLiteral("http://127.0.0.1:1/v1/img/b/") + name;
    entity.broke = broke;
    entity.isSolved = solved;
    return entity;
}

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
} // namespace

class TestBundlePicturesPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    std::shared_ptr<FakeBundleRepository> repo;
    BundleController* bundles = nullptr;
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
        QTRY_COMPARE_WITH_TIMEOUT(page->grid()->tiles().size(), repo->pictures.value(QStringLiteral("B")).size(), 5000);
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
        const auto tiles = page->grid()->tiles();
        QCOMPARE(tiles[0]->name(), QStringLiteral("a.jpg"));
        QCOMPARE(tiles[0]->tagWidgets().size(), 1);
        QCOMPARE(tiles[0]->tagWidgets().first()->textLabel()->text(), translate("broken"));
        QCOMPARE(tiles[1]->tagWidgets().first()->textLabel()->text(), translate("solved"));
        QVERIFY(tiles[2]->tagWidgets().isEmpty());
        QVERIFY(page->figuresLabel()->text().contains(translate("open_broken_count").arg(1)));
        QVERIFY(page->figuresLabel()->text().contains(translate("solved_count").arg(1)));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(tiles[0]), 5000);
        QVERIFY(page->solveButton()->isVisible());
        QVERIFY(!page->archiveButton()->isVisible());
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
        QTRY_COMPARE_WITH_TIMEOUT(page->grid()->tiles().size(), 3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(page->grid()->tiles().first()), 5000);
        press(page->grid()->tiles().first(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->grid()->tiles()[1]));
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
        open(bundle(), role);
        QCOMPARE(page->renameButton()->isVisible(), shown);
        QCOMPARE(page->deleteButton()->isVisible(), shown);
    }

    void solvingHidesTheButtonForGoodAndAFailureSaysWhy() {
        open(bundle(true));
        repo->failing << QStringLiteral("solveBundle");
        page->solveBundle();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        QVERIFY(page->solveButton()->isVisible());
        closeWarning();

        repo->failing.clear();
        page->solveBundle();
        QTRY_VERIFY_WITH_TIMEOUT(!page->solveButton()->isVisible(), 5000);
        QCOMPARE(callsOf(QStringLiteral("solveBundle B")), 2);
        QVERIFY(bundles->bundleSolved);
        // The list reloads and the pictures with it.
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("getBundlePictures B false")), 2, 5000);
    }

    void markedPicturesGoToTheArchiveInOneRequest() {
        open(bundle(true));
        const auto tiles = page->grid()->tiles();
        QTest::mouseClick(tiles[2], Qt::LeftButton, Qt::ControlModifier);
        QTest::mouseClick(tiles[0], Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(tiles[0]->isHighlighted() && tiles[2]->isHighlighted() && !tiles[1]->isHighlighted());
        QVERIFY(AppDialogs::openDialogs().size() == 1); // Ctrl-press marks, it opens nothing
        press(tiles[1], Qt::Key_Delete);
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
        QTRY_VERIFY_WITH_TIMEOUT(page && page->grid()->tiles().size() == 1, 5000);
        QCOMPARE(repo->calls.filter(QStringLiteral("trashBundlePictures")).last(),
                 QStringLiteral("trashBundlePictures B c.png,a.jpg"));
        QVERIFY(bundles->bundleHasTrashed.get());
        QVERIFY(page->archiveButton()->isVisible());
        QVERIFY(page->grid()->selection().isEmpty());
        QVERIFY(!topOf<DeleteConfirmWidget>());
    }

    void archivingTheOnlyPictureClosesTheWindow() {
        repo->pictures[QStringLiteral("B")] = {picture("only.jpg")};
        open(bundle());
        page->grid()->tiles().first()->deleteButton()->click();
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
        PictureWidget* tile = page->grid()->tiles().first();
        QVERIFY(!tile->deleteButton());
        press(tile, Qt::Key_Delete);
        press(tile, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(page->grid()->selection().isEmpty());
        QCOMPARE(AppDialogs::openDialogs().size(), 1);
    }

    void aRenameFromTheTitleIsUsedByLaterActions() {
        open(bundle(true), UserRole::SUPER_ADMIN);
        page->renameFromTitle(QStringLiteral("  "));
        page->renameFromTitle(QStringLiteral("B"));
        QTest::qWait(50);
        QCOMPARE(callsOf(QStringLiteral("renameBundle")), 0);
        page->renameFromTitle(QStringLiteral(" New name "));
        QTRY_COMPARE_WITH_TIMEOUT(page->bundleName(), QStringLiteral("New name"), 5000);
        QCOMPARE(repo->calls.filter(QStringLiteral("renameBundle")), QStringList{"renameBundle B -> New name"});
        QVERIFY(page->isVisible()); // the title's rename keeps the window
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
        FileUtils::setImagePicker([&picks](QWidget*) {
            ++picks;
            return QStringList{};
        });
        page->addButton()->click();
        QCOMPARE(picks, 1);
        QCOMPARE(callsOf(QStringLiteral("saveBundle")), 0); // cancelled: nothing is sent

        FileUtils::setImagePicker([path](QWidget*) { return QStringList{path}; });
        repo->gate.shut();
        page->addButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(callsOf(QStringLiteral("saveBundle B [x.png]")), 1, 5000);
        QVERIFY(page->addButton()->isUploading());
        QVERIFY(!page->addButton()->isEnabled());
        QVERIFY(topOf<TransferProgressWidget>()); // the bytes sent, with a cancel
        page->addButton()->click();
        QCOMPARE(callsOf(QStringLiteral("saveBundle")), 1);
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
        QTRY_VERIFY_WITH_TIMEOUT(page->addButton()->isEnabled(), 5000);
        QVERIFY(repo->uploadTransfers.last()->isCancelled());
        QTest::qWait(50);
        QCOMPARE(env->warningText(), QString());
        repo->gate.open();
    }

    void thePreviewOpensOnThePressedPicture() {
        open(bundle(true));
        QTest::mouseClick(page->grid()->tiles()[1], Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(topOf<ImagePreviewPage>(), 5000);
        QVERIFY(page->grid()->tiles()[1]->isRingShown());
    }

    void theArchiveRestoresMarkedPicturesInTheOrderMarked() {
        repo->trashedPictures.insert(QStringLiteral("B"), {picture("t1.jpg"), picture("t2.jpg"), picture("t3.jpg")});
        BundleEntity entity = bundle();
        entity.hasTrashed = true;
        open(entity);
        bundles->bundleHasTrashed.set(true);
        page->openArchive();
        QTRY_VERIFY_WITH_TIMEOUT(topOf<ArchivePage>() && topOf<ArchivePage>()->grid()->tiles().size() == 3, 5000);
        ArchivePage* archive = topOf<ArchivePage>();
        ZELMO_VERIFY_RETRANSLATED(archive, "de");
        const auto tiles = archive->grid()->tiles();
        QCOMPARE(archive->restoreButton()->color(), QColor::fromRgba(0xFFB0B0B0));
        archive->restoreSelected(); // nothing marked: nothing sent
        QTest::mouseClick(tiles[2], Qt::LeftButton);
        QTest::mouseClick(tiles[0], Qt::LeftButton);
        tiles[1]->mark()->click();
        tiles[0]->mark()->click(); // unmarked again
        QCOMPARE(archive->restoreButton()->color(), QColor(Qt::black));
        QVERIFY(tiles[2]->mark()->isMarked() && !tiles[0]->mark()->isMarked());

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
        QTRY_VERIFY_WITH_TIMEOUT(topOf<ArchivePage>() && topOf<ArchivePage>()->grid()->tiles().size() == 2, 5000);
        ArchivePage* archive = topOf<ArchivePage>();
        press(archive->grid()->tiles().first(), Qt::Key_A, Qt::ControlModifier);
        press(archive->grid()->tiles().first(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!bundles->bundleHasTrashed.get(), 5000);
        QVERIFY(!page->archiveButton()->isVisible());
        QCOMPARE(repo->calls.filter(QStringLiteral("restoreTrashedBundlePictures")).last(),
                 QStringLiteral("restoreTrashedBundlePictures B t1.jpg,t2.jpg"));
    }

    void deletingTheBundleClosesTheWindowAndAFailureKeepsIt() {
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
        elements[0].action();
        QTest::qWait(50);
        QCOMPARE(callsOf(QStringLiteral("downloadBundlePdf")), 0);
        FileUtils::setFolderPicker({});
    }
};

QTEST_MAIN(TestBundlePicturesPage)
#include "tst_bundle_pictures_page.moc"
