/*
 * Tests the window that collects pictures for a bundle and uploads them, moving between the add,
 * release and list views. init() opens the real pop-up for the bundle "Hall 3" over a fake
 * repository and a scripted picker, and then fetches the frame and the intake widget out of the
 * dialog. The tests drop files, click and press keys, and compare the view, the listed paths and
 * the recorded upload calls. cleanup() closes every dialog and waits for the pop-up to end before
 * the host window and the module are taken away.
 */
#include "intake_test_environment.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/local_picture_tile_widget.h"
#include "presentation/views/bundles/media_file_list_widget.h"
#include "presentation/views/bundles/media_intake_prompt_widget.h"
#include "support/retranslation_check.h"

#include <QApplication>
#include <QLabel>

using namespace kit_test;
using namespace intake_test;
using View = AddAndDropMediaWidget::View;

namespace {
QStringList namesOf(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

AppController* app() {
    return ControllerRegistry::instance().find<AppController>();
}
} // namespace

class TestAddAndDropMediaWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        prepareApplication();
        QVERIFY(m_files.isValid());
    }

    void init() {
        // The texts are compared literally, and everyViewRetranslates() switches the language, so
        // each test starts from English again.
        Localization::instance().setLanguage(QStringLiteral("en"));
        m_module.install();
        // The picker is a member and lives through the whole run; answers or counts left by one
        // test would leak into the next.
        m_picker.answers.clear();
        m_picker.opened = 0;
        m_picker.install();
        m_done = 0;
        m_window = std::make_unique<HostWindow>();
        QVERIFY(m_window->exposed());
        m_popUp = start(AppDialogs::openWindowPopUp(
            new AddAndDropMediaWidget(QStringLiteral("Hall 3"), [this] { ++m_done; }),
            {.title = QStringLiteral("Hall 3")}));
        DialogRoute* route = topDialog();
        QVERIFY(route);
        // The dialog's content is the window frame, and the frame's content is the intake widget.
        // Fetching it this way also proves that the widget on screen is the one under test.
        m_frame = qobject_cast<WindowWidget*>(route->content());
        QVERIFY(m_frame);
        m_intake = qobject_cast<AddAndDropMediaWidget*>(m_frame->content());
        QVERIFY(m_intake);
    }

    void cleanup() {
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        // Closing ends through the event loop. The wait lets the pop-up finish while its host
        // window and the controller still exist.
        QTRY_VERIFY_WITH_TIMEOUT(m_popUp->done, 2000);
        m_window.reset();
        m_module.uninstall();
        // The flag belongs to the application's controller and outlives the window, so a test that
        // fails in the middle of a drag must not leave it set.
        app()->isDragOver.set(false);
    }

    void startsInTheAddViewNamingTheBundle() {
        QCOMPARE(m_intake->view(), View::add);
        QCOMPARE(m_intake->addPrompt()->heading()->text(), QStringLiteral("ADD PICTURES"));
        // simplified() folds line breaks into single spaces, so the sentence can be compared as a
        // whole. The break itself is then checked in the raw text.
        QCOMPARE(
            m_intake->addPrompt()->paragraphText().simplified(),
            QStringLiteral("Choose the pictures to add to \"Hall 3\" with the button below, or drag and drop "
                           "them here."));
        QVERIFY(m_intake->addPrompt()->paragraph()->text().contains(QStringLiteral("<br>")));
        QVERIFY(m_intake->addPrompt()->paragraph()->text().contains(
            MediaIntakePromptWidget::bundleNameColor.name(), Qt::CaseInsensitive));
        QVERIFY(m_intake->leftOutLine()->isHidden());
    }

    void bundleNameIsShownAsTextNeverAsMarkup() {
        AddAndDropMediaWidget intake(QStringLiteral("<b>Line</b> & co"), {});
        // paragraphText() gives the text as it is read. Had the name been inserted as markup, the
        // tags would have vanished from it and this would not match.
        QVERIFY(intake.addPrompt()->paragraphText().contains(QStringLiteral("\"<b>Line</b> & co\"")));
        QVERIFY(intake.releasePrompt()->paragraphText().contains(QStringLiteral("\"<b>Line</b> & co\"")));
    }

    void droppedItemsThatAreNoPicturesAreLeftOut_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("leftOut");
        // Qt Test runs a data function before init(), so m_files can be used here but no intake
        // widget.
        const QString a = m_files.picture(QStringLiteral("a.png"));
        const QString b = m_files.picture(QStringLiteral("b.jpg"), "JPEG");
        const QString notes = m_files.text(QStringLiteral("notes.txt"));
        // Text under a picture's name: only a check of the content can tell it from the real ones.
        const QString fake = m_files.text(QStringLiteral("x.png"));
        // A picture whose name does not say so is still a picture.
        const QString nameless = m_files.picture(QStringLiteral("scan"), "BMP");
        QTest::newRow("two pictures and a text")
            << QStringList{a, notes, b} << QStringList{a, b} << QStringList{notes};
        QTest::newRow("text named like a picture")
            << QStringList{fake, a} << QStringList{a} << QStringList{fake};
        QTest::newRow("folder") << QStringList{m_files.folder(), b} << QStringList{b}
                                << QStringList{m_files.folder()};
        QTest::newRow("picture without extension")
            << QStringList{nameless} << QStringList{nameless} << QStringList{};
        // With nothing to list, the window stays in the add view, and both names appear in the
        // line.
        QTest::newRow("nothing usable")
            << QStringList{notes, fake} << QStringList{} << QStringList{notes, fake};
    }
    void droppedItemsThatAreNoPicturesAreLeftOut() {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, leftOut);
        dropFiles(m_intake, dropped);
        QCOMPARE(m_intake->files(), listed);
        QCOMPARE(m_intake->fileList()->tiles().size(), listed.size());
        // The drag passed through the release view; after the drop the view depends solely on
        // whether files are listed.
        QCOMPARE(m_intake->view(), listed.isEmpty() ? View::add : View::list);
        QCOMPARE(m_intake->leftOutLine()->isVisible(), !leftOut.isEmpty());
        if (!leftOut.isEmpty())
            QCOMPARE(m_intake->leftOutLine()->text(),
                     QStringLiteral("Left out because they are not pictures: ") +
                         namesOf(leftOut).join(", "));
        // A drop ends the drag just as leaving does, so both flags must be off without a leave
        // event.
        QVERIFY(!m_intake->isDragging());
        QVERIFY(!app()->isDragOver.get());
    }

    void aLaterDropOnlyNamesWhatItLeftOut() {
        dropFiles(m_intake, {m_files.text(QStringLiteral("notes.txt"))});
        QVERIFY(m_intake->leftOutLine()->isVisible());
        dropFiles(m_intake, {m_files.picture(QStringLiteral("a.png"))});
        // The line speaks of the latest drop alone: notes.txt was named after the first one, and
        // the second left nothing out, so the line is hidden instead of keeping the old name.
        QVERIFY(m_intake->leftOutLine()->isHidden());
        QCOMPARE(m_intake->files().size(), 1);
    }

    void draggingShowsTheReleaseViewUntilTheDragLeaves_data() {
        QTest::addColumn<bool>("withFiles");
        QTest::newRow("add view") << false;
        QTest::newRow("list view") << true;
    }
    void draggingShowsTheReleaseViewUntilTheDragLeaves() {
        QFETCH(bool, withFiles);
        if (withFiles)
            dropFiles(m_intake, {m_files.picture(QStringLiteral("a.png"))});
        // The view to come back to differs between the rows, so it is remembered before the drag
        // covers it.
        const View before = m_intake->view();
        QCOMPARE(before, withFiles ? View::list : View::add);

        std::unique_ptr<QMimeData> mime(dropped({m_files.picture(QStringLiteral("b.png"))}));
        dragEnter(m_intake, mime.get());
        QCOMPARE(m_intake->view(), View::release);
        QVERIFY(m_intake->isDragging());
        // Three places have to agree during a drag: the widget, the application-wide flag and the
        // veil over the window frame.
        QVERIFY(app()->isDragOver.get());
        QVERIFY(m_frame->isDragOverVeilShown());
        QCOMPARE(m_intake->releasePrompt()->heading()->text(), QStringLiteral("DROP FILES"));
        QVERIFY(m_intake->releasePrompt()->paragraphText().contains(QStringLiteral("\"Hall 3\"")));

        dragLeave(m_intake);
        QCOMPARE(m_intake->view(), before);
        QVERIFY(!m_intake->isDragging());
        QVERIFY(!app()->isDragOver.get());
        QVERIFY(!m_frame->isDragOverVeilShown());
        // b.png was dragged over but not dropped, so the count is the same as before.
        QCOMPARE(m_intake->files().size(), withFiles ? 1 : 0);
    }

    void closingTheWindowDuringADragEndsTheDimming() {
        std::unique_ptr<QMimeData> mime(dropped({m_files.picture(QStringLiteral("a.png"))}));
        dragEnter(m_intake, mime.get());
        QVERIFY(app()->isDragOver.get());
        // m_intake dangles once the window is gone. The QPointer turns null at that moment and so
        // tells when the widget has been destroyed.
        QPointer<AddAndDropMediaWidget> intake(m_intake);
        topDialog()->finish();
        QTRY_VERIFY_WITH_TIMEOUT(!intake, 2000);
        // No leave event was sent, so the flag must be cleared by the closing itself.
        QVERIFY(!app()->isDragOver.get());
    }

    void theSameFileChosenTwiceIsListedAndUploadedTwice() {
        const QString a = m_files.picture(QStringLiteral("a.png"));
        const QString b = m_files.picture(QStringLiteral("b.png"));
        // One list per opening: the first gives a, the second b and a. Choices are appended
        // without merging repeats, which makes a, b, a.
        m_picker.answers = {{a}, {b, a}};
        QTest::mouseClick(m_intake->addButton(), Qt::LeftButton);
        QCOMPARE(m_intake->view(), View::list);
        QTest::mouseClick(m_intake->moreButton(), Qt::LeftButton);
        QCOMPARE(m_picker.opened, 2);
        QCOMPARE(m_intake->files(), (QStringList{a, b, a}));

        QTest::mouseClick(m_intake->uploadButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_done, 1, 2000);
        QCOMPARE(m_module.uploadCalls(),
                 QStringList{QStringLiteral("saveBundle Hall 3 [a.png,b.png,a.png]")});
        QCOMPARE(m_module.repository->uploads.size(), 1);
        QStringList sent;
        // The recorded call shows bare file names; the full paths are compared here, in the order
        // of the list.
        for (const FileModel& file : m_module.repository->uploads.first().files)
            sent.append(file.file);
        QCOMPARE(sent, (QStringList{a, b, a}));
        // The window closed before the completion ran.
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void cancellingThePickerOrTheWindowSendsNothing() {
        m_picker.answers = {{}};
        QTest::mouseClick(m_intake->addButton(), Qt::LeftButton);
        QCOMPARE(m_picker.opened, 1);
        QCOMPARE(m_intake->view(), View::add);
        QTest::mouseClick(m_intake->addCancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_popUp->done, 2000);
        QVERIFY(m_module.uploadCalls().isEmpty());
        // The callback reports a finished upload, not the closing of the window: the pop-up has
        // ended, yet the count stays 0.
        QCOMPARE(m_done, 0);
    }

    void removingTilesEndsInTheAddView() {
        const QString a = m_files.picture(QStringLiteral("a.png"));
        const QString b = m_files.picture(QStringLiteral("b.png"));
        dropFiles(m_intake, {a, b, a});
        QCOMPARE(m_intake->files(), (QStringList{a, b, a}));
        // The close button removes exactly its own tile, also among repeats.
        QTest::mouseClick(m_intake->fileList()->tiles().at(2)->deleteButton(), Qt::LeftButton);
        // Removal goes by tile, not by path. With a, b, a, removing every match for the last tile
        // would leave b alone, and removing the first match would leave b, a.
        QCOMPARE(m_intake->files(), (QStringList{a, b}));
        QCOMPARE(m_intake->view(), View::list);
        // Delete on a focused tile removes it.
        LocalPictureTileWidget* first = m_intake->fileList()->tiles().at(0);
        first->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(first, Qt::Key_Delete);
        QCOMPARE(m_intake->files(), QStringList{b});
        QTest::mouseClick(m_intake->fileList()->tiles().at(0)->deleteButton(), Qt::LeftButton);
        QVERIFY(m_intake->files().isEmpty());
        QCOMPARE(m_intake->view(), View::add);
        QVERIFY(m_module.uploadCalls().isEmpty());
    }

    void tilesShowTheirFileDecodedAtTileSize() {
        // The picture is 8:3, much wider than it is high, so its height sets the scale and the
        // surplus width reaches beyond the picture area.
        dropFiles(m_intake, {m_files.picture(QStringLiteral("wide.png"), "PNG", {1600, 600})});
        // value(0) gives a null pointer for an empty list, which the next check reports, where
        // at(0) would assert.
        LocalPictureTileWidget* tile = m_intake->fileList()->tiles().value(0);
        QVERIFY(tile);
        QCOMPARE(tile->name(), QStringLiteral("wide.png"));
        // The thumbnail may be decoded after the tile appears, so it is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(!tile->thumbnail().isNull(), 5000);
        // Decoded no larger than needed to cover the picture area, not at the file's own size.
        const qreal ratio = qApp->devicePixelRatio();
        // On a scaled screen the area in device pixels can be a fraction, hence rounding up for
        // the upper bound and down for the lower one.
        QVERIFY(tile->thumbnail().height() <= qCeil(LocalPictureTileWidget::pictureSize.height() * ratio));
        QVERIFY(tile->thumbnail().width() < 1600);
        QVERIFY(tile->thumbnail().width() >= qFloor(LocalPictureTileWidget::pictureSize.width() * ratio));
    }

    void tabReachesEveryButtonOfTheListInOrder() {
        const QString a = m_files.picture(QStringLiteral("a.png"));
        // Two tiles of the same file must still be two separate stops.
        dropFiles(m_intake, {a, a});
        m_intake->moreButton()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        const auto tiles = m_intake->fileList()->tiles();
        // The tiles themselves are no Tab stops, although a tile can hold focus for the Delete
        // key; Tab goes from one close button to the next.
        const QList<QWidget*> expected{tiles.at(0)->deleteButton(), tiles.at(1)->deleteButton(),
                                       m_intake->listCancelButton(), m_intake->uploadButton()};
        QCOMPARE(visited, expected);
        // Enter on the focused upload button uploads.
        m_intake->uploadButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_intake->uploadButton(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_done, 1, 2000);
    }

    void aFailedUploadKeepsTheWindowAndShowsTheServersMessage() {
        const QString a = m_files.picture(QStringLiteral("a.png"));
        const QString b = m_files.picture(QStringLiteral("b.png"));
        dropFiles(m_intake, {a, b});
        m_module.repository->failing = {QStringLiteral("saveBundle")};
        m_module.repository->failureKey = QStringLiteral("apiError_image_too_large");
        // The shut gate holds the request open, so the state during an upload can be examined. It
        // must be shut before the click and opened again for the failure to arrive.
        m_module.repository->gate.shut();

        QTest::mouseClick(m_intake->uploadButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_module.uploadCalls().size(), 1, 2000);
        QVERIFY(m_intake->isUploading());
        QVERIFY(m_intake->uploadButton()->isDisabled());
        // A second press while the first request runs sends nothing.
        QTest::mouseClick(m_intake->uploadButton(), Qt::LeftButton);
        QTest::keyClick(m_intake->uploadButton(), Qt::Key_Return);
        m_module.repository->gate.open();

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<WarningDialog*>(topDialog()->content()), 2000);
        auto* warning = qobject_cast<WarningDialog*>(topDialog()->content());
        auto* text = warning->findChild<QLabel*>(QStringLiteral("warningText"));
        QVERIFY(text);
        QCOMPARE(text->text(), translate("apiError_image_too_large"));
        // The literal sentence backs up the line before, which would also pass if the bare key
        // came out on both sides.
        QCOMPARE(text->text(), QStringLiteral("The picture is too large."));
        // Still one call: the click and the Return key during the upload did not queue a second
        // request.
        QCOMPARE(m_module.uploadCalls().size(), 1);
        QCOMPARE(m_done, 0);
        QVERIFY(!m_popUp->done);
        // The files, the view and the button are back as they were, so the same upload can be
        // tried again.
        QCOMPARE(m_intake->files(), (QStringList{a, b}));
        QCOMPARE(m_intake->view(), View::list);
        QVERIFY(!m_intake->isUploading());
        QVERIFY(!m_intake->uploadButton()->isDisabled());
    }

    void everyViewRetranslates() {
        ZELMO_VERIFY_RETRANSLATED(m_intake, "de");
        QCOMPARE(m_intake->addButton()->label(), QStringLiteral("Hinzufügen"));
        // The list view and the left-out line exist on screen only after a mixed drop, so they get
        // their own round in another language.
        dropFiles(m_intake,
                  {m_files.picture(QStringLiteral("a.png")), m_files.text(QStringLiteral("notes.txt"))});
        QCOMPARE(m_intake->view(), View::list);
        ZELMO_VERIFY_RETRANSLATED(m_intake, "hr");
        // The line joins a translated beginning with file names. The beginning has to follow the
        // language while the names stay.
        QVERIFY(m_intake->leftOutLine()->text().startsWith(translate("files_left_out")));
        QVERIFY(m_intake->leftOutLine()->text().endsWith(QStringLiteral("notes.txt")));
        ZELMO_VERIFY_RETRANSLATED(m_intake, "en");
        QCOMPARE(m_intake->uploadButton()->label(), QStringLiteral("Upload"));
    }

private:
    // One folder for the whole run: writing a.png again replaces the earlier file, and paths made
    // in a data function stay valid for its rows.
    Files m_files;
    BundleModule m_module;
    ScriptedPicker m_picker;
    // A count, so that a completion reported twice would show.
    int m_done = 0;
    std::unique_ptr<HostWindow> m_window;
    Outcome<void> m_popUp;
    // Both pointers belong to the open dialog and are valid only until it closes; init() sets them
    // anew for each test.
    WindowWidget* m_frame = nullptr;
    AddAndDropMediaWidget* m_intake = nullptr;
};

QTEST_MAIN(TestAddAndDropMediaWidget)
#include "tst_add_and_drop_media_widget.moc"
