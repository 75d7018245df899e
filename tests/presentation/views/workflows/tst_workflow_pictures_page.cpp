#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/question_dialog.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/snackbar_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/image_painter.h"
#include "presentation/views/annotation/paint_info.h"
#include "support/app_test_world.h"
#include "presentation/views/bundles/picture_widget.h"
#include "presentation/views/workflows/add_step_widget.h"
#include "presentation/views/workflows/picture_top_widgets_row.h"
#include "presentation/views/workflows/step_indexes_widget.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_pictures_page.h"
#include "presentation/views/workflows/workflow_step_draft_session.h"
#include "presentation/views/workflows/workflow_step_drop_area.h"
#include "presentation/views/workflows/workflow_step_row_widget.h"
#include "presentation/views/workflows/workflow_steps_list_widget.h"
#include "support/fake_network_access_manager.h"
#include "support/fake_workflow_repository.h"
#include "support/retranslation_check.h"
#include "support/top_dialog_content.h"

#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>

using app_test::World;

namespace {
// Key under which serve stores the steps in the fake repository; the page is opened with the same
// key, and it appears again in the logged calls the tests look for.
const QString kWorkflow = QStringLiteral("ARBEITSABLAUFMontage");
const QString kPictures = QStringLiteral("http://pictures.test/w/");
// The one annotation draw adds. Its corners (4,4) and (30,20) lie inside the 48x32 test picture,
// so the middle of its top edge is at x = (4 + 30) / 2 = 17, y = 4. The upload test reads just
// that pixel, so moving the rectangle or changing its colour means changing that check too.
const annotation::PaintInfo kRectangle{
    annotation::PaintMode::rect, QColor(0xFFF44336), 8.0, {QPointF(4, 4), QPointF(30, 20)}, {}};

// Encodes a one-colour 48x32 picture in memory. The upload test calls it again with the first
// step's colour and compares the bytes with what was sent, so equal colours have to give equal
// bytes here.
QByteArray png(const QColor& color) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An empty name makes a step without a picture address, which the tests use for a step that is
// new. Empty texts are not assigned, so those fields keep the entity's default instead of
// receiving an empty string.
WorkflowPictureEntity step(const QString& name, const QString& title = {}, const QString& description = {}) {
    WorkflowPictureEntity entity;
    entity.name = name;
    entity.imageUrl = name.isEmpty() ? QString() : kPictures + name;
    if (!title.isEmpty())
        entity.title = title;
    if (!description.isEmpty())
        entity.description = description;
    return entity;
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
} // namespace

// The steps editor in its window over in-memory repositories and a fake picture server:
// selection, the questions before unsaved work is lost, reordering, saving and drafts.
class TestWorkflowPicturesPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    // Shared with the service registry, so a test can change the steps, make calls fail or read
    // the call log while the controller is using it.
    std::shared_ptr<FakeWorkflowRepository> repo;
    std::shared_ptr<FakeNetworkAccessManager> pictureServer;
    std::unique_ptr<WorkflowController> workflows;
    // Lives for one data row and not just for one page: a second open in the same test gets a
    // store over the same directory and so finds the draft the first page left.
    std::unique_ptr<QTemporaryDir> draftDir;
    // Turns null by itself when the widget is destroyed, so waiting for !page is how the tests see
    // that the window has really closed.
    QPointer<WorkflowPicturesPage> page;

    // Has to run before open, since the page loads its steps from the repository as it opens.
    void serve(const QList<WorkflowPictureEntity>& steps) {
        repo->steps.insert(kWorkflow, steps);
        // The first step's picture gets exactly this colour, and the upload test rebuilds its
        // bytes from the same three numbers.
        QColor shade(40, 90, 140);
        for (const WorkflowPictureEntity& entry : steps) {
            if (!entry.imageUrl.isEmpty())
                pictureServer->addReply("GET", entry.imageUrl, CannedReply::bytes(200, png(shade)));
            // Moves on for steps without a picture as well, so a picture's shade depends on its
            // position in the list.
            shade = shade.lighter(130);
        }
    }
    // Opens the editor in its window and waits for the steps (and the first picture, if any).
    void open(bool waitForPicture = true) {
        // The draft store is handed in so that drafts land in the test's own directory, where
        // draftFile can look for them.
        page = new WorkflowPicturesPage(*workflows, kWorkflow, WorkflowType::uncompleted, nullptr,
                                        std::make_shared<WorkflowStepDraftStore>(draftDir->path()));
        AppDialogs::openWindowPopUp(page, {.contentPadding = 0, .title = QStringLiteral("Montage")});
        // Several tests send keys and compare the focus widget, and keyboard focus needs an active
        // window.
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        // The steps arrive after the window is up. Without this wait a test could ask for row 0
        // before there is one.
        QTRY_VERIFY_WITH_TIMEOUT(!page->steps().isEmpty(), 5000);
        if (waitForPicture)
            QTRY_VERIFY_WITH_TIMEOUT(page->painter() && page->painter()->isLoaded(), 5000);
    }
    // Asks a short-lived store over the same directory for the path, so the tests don't repeat the
    // naming scheme. The key is the picture name of the step, for instance "a.png".
    QString draftFile(const QString& key) const {
        return WorkflowStepDraftStore(draftDir->path()).pathFor(kWorkflow, key);
    }
    // Looked up afresh on every call, so it can stand inside a QTRY macro, both to wait for a
    // question to appear and to wait for it to go.
    static QuestionDialog* question() { return test_support::topDialogContent<QuestionDialog>(); }
    // Answers the open question; false when none is open.
    static bool answer(bool yes) {
        QuestionDialog* open = question();
        if (!open)
            return false;
        // "Yes" discards the work in the question about unsaved changes but restores it in the
        // question about a found draft, so the callers can pass their discard or restore flag
        // straight in.
        click(yes ? open->yesButton() : open->noButton());
        return true;
    }
    QString title() const { return page->titleController()->text(); }
    // Joins the logs of both repositories into one text, used to check that a method name does not
    // occur and to print the calls when that check fails.
    QString calls() const {
        return repo->calls.join(QLatin1Char('|')) + repo->bundles->calls.join(QLatin1Char('|'));
    }
    // Adds the annotation straight to the painter's controller instead of imitating mouse strokes,
    // so the drawing is exactly kRectangle and can be compared later. It needs a loaded picture,
    // and the change must count as unsaved at once, without waiting.
    void draw() {
        QVERIFY(page->painter());
        page->painter()->controller().addPaintInfo(kRectangle);
        QVERIFY(page->hasUnsavedChanges());
    }
    // Plays a drag from one row onto another by sending the enter and drop events directly, with
    // no real drag running. dropRow(1, 2) expects the hint below the target, dropRow(2, 0) the
    // hint above it, and equal indexes no hint. It returns void because QVERIFY and QCOMPARE leave
    // the function with a bare return.
    void dropRow(int from, int onto) {
        WorkflowStepRowWidget* target = page->stepsList()->row(onto);
        QVERIFY(target);
        // The dragged row travels in the mime data. The events hold just a pointer to it, so it
        // has to stay alive until the drop has been handled.
        std::unique_ptr<QMimeData> mime(WorkflowStepRowWidget::mimeFor(from));
        QDragEnterEvent enter(target->rect().center(), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // The row shows where the step lands: after it when coming from above, before it
        // when coming from below.
        QCOMPARE(target->dropHint(), from < onto   ? WorkflowStepRowWidget::DropHint::below
                                     : from > onto ? WorkflowStepRowWidget::DropHint::above
                                                   : WorkflowStepRowWidget::DropHint::none);
        QDropEvent drop(QPointF(target->rect().center()), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QCOMPARE(target->dropHint(), WorkflowStepRowWidget::DropHint::none);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        ServiceRegistry::instance().reset();
        repo = FakeWorkflowRepository::install(ServiceRegistry::instance());
        pictureServer = std::make_shared<FakeNetworkAccessManager>();
        AuthorizedImageLoader::TokenSource token = []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("token-1");
        };
        ServiceRegistry::instance().registerInstance(
            std::make_shared<AuthorizedImageLoader>(pictureServer, token));
        workflows =
            std::make_unique<WorkflowController>(WorkflowType::uncompleted, ServiceRegistry::instance());
        draftDir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        // Every question is answered "back" and the window closed without saving.
        for (int guard = 0; guard < 10 && !AppDialogs::openDialogs().isEmpty(); ++guard)
            AppDialogs::openDialogs().last()->finish();
        QTRY_VERIFY(!page);
        FileUtils::setImagePicker({});
        workflows.reset();
        env.reset();
        repo.reset();
        ServiceRegistry::instance().reset();
        pictureServer.reset();
        draftDir.reset();
    }

    // Opening takes the first step with its texts when it has a picture; a first step that is
    // new leaves everything empty and asks for pictures for "step 1".
    void openingSelectsTheFirstStep_data() {
        // Qt Test runs the function of the same name without "_data" once for each row, with init
        // and cleanup around every run.
        QTest::addColumn<bool>("firstHasPicture");
        QTest::newRow("first step on the server") << true;
        QTest::newRow("first step new") << false;
    }
    void openingSelectsTheFirstStep() {
        QFETCH(bool, firstHasPicture);
        serve({firstHasPicture
                   ? step(QStringLiteral("a.png"), QStringLiteral("Anfang"), QStringLiteral("Erst das"))
                   : step(QString()),
               step(QStringLiteral("b.png"), QStringLiteral("Zweiter"))});
        // A new first step has no picture to load, so waiting for a painter would run into the
        // timeout.
        open(firstHasPicture);
        // The map is keyed by the step's position in the list; comparing it whole also proves that
        // no second step is marked.
        QCOMPARE(workflows->selectedSteps, (QMap<int, bool>{{0, true}}));
        QVERIFY(page->stepsList()->row(0)->badge()->isSelected());
        QVERIFY(page->stepsList()->row(0)->tile()->isHighlighted());
        QVERIFY(!page->stepsList()->row(1)->tile()->isHighlighted());
        QCOMPARE(title(), firstHasPicture ? QStringLiteral("Anfang") : QString());
        QCOMPARE(page->descriptionController()->text(),
                 firstHasPicture ? QStringLiteral("Erst das") : QString());
        QCOMPARE(workflows->selectedPictureName, firstHasPicture ? QStringLiteral("a.png") : QString());
        // The pick button is offered just for a step that has no picture yet.
        QCOMPARE(page->topRow()->pickButton()->isVisible(), !firstHasPicture);
        if (!firstHasPicture) {
            QCOMPARE(page->pictureArea()->state(), WorkflowStepDropArea::State::addHint);
            QVERIFY(page->pictureArea()->acceptsFiles());
        }
        QVERIFY(!page->hasUnsavedChanges());
        ZELMO_VERIFY_RETRANSLATED(page.data(), "de");
    }

    // Selecting takes the step's texts, picture and name and clears the red borders; with
    // unsaved work it asks first, and "back" keeps everything as it was.
    void switchingStepsAsksBeforeUnsavedWorkIsLost_data() {
        // The two flags cross both kinds of unsaved work, typed text and a drawing, with both
        // answers to the question.
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("discard");
        QTest::newRow("typed, back") << false << false;
        QTest::newRow("typed, discard") << false << true;
        QTest::newRow("drawn, back") << true << false;
        QTest::newRow("drawn, discard") << true << true;
    }
    void switchingStepsAsksBeforeUnsavedWorkIsLost() {
        QFETCH(bool, drawn);
        QFETCH(bool, discard);
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a")),
               step(QStringLiteral("b.png"), QStringLiteral("B"), QStringLiteral("b"))});
        open();
        if (drawn)
            draw();
        else
            page->titleController()->setText(QStringLiteral("A geändert"));
        // The draft is written with a delay. Waiting for the file here gives the checks below
        // their meaning: "back" must leave an existing draft alone, and "discard" must remove one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(draftFile(QStringLiteral("a.png"))), 5000);

        click(page->stepsList()->row(1));
        QTRY_VERIFY_WITH_TIMEOUT(question(), 5000);
        QCOMPARE(question()->questionLabel()->text(), translate("unsaved_changes_question"));
        QVERIFY(answer(discard));
        QTRY_VERIFY(!question());
        if (!discard) {
            QCOMPARE(workflows->selectedPictureName, QStringLiteral("a.png"));
            // In the drawn rows the title was never touched, so it still reads "A"; in the typed
            // rows the edited text must survive.
            QCOMPARE(title(), drawn ? QStringLiteral("A") : QStringLiteral("A geändert"));
            QCOMPARE(page->painter()->hasAnnotations(), drawn);
            QVERIFY(QFileInfo::exists(draftFile(QStringLiteral("a.png"))));
            return;
        }
        // Index 0 has to be gone from the map, not merely joined by index 1.
        QCOMPARE(workflows->selectedSteps, (QMap<int, bool>{{1, true}}));
        QCOMPARE(workflows->selectedPictureName, QStringLiteral("b.png"));
        QCOMPARE(workflows->selectedImageUrl, kPictures + QStringLiteral("b.png"));
        QCOMPARE(title(), QStringLiteral("B"));
        QCOMPARE(page->descriptionController()->text(), QStringLiteral("b"));
        QVERIFY(!QFileInfo::exists(draftFile(QStringLiteral("a.png"))));
        // The second step's picture loads after the question has closed. The check for unsaved
        // changes comes after that, so loading a picture must not count as a change.
        QTRY_VERIFY_WITH_TIMEOUT(page->painter() && page->painter()->isLoaded(), 5000);
        QVERIFY(!page->hasUnsavedChanges());
    }

    // A drop sends the new order; once the server took it the moved step is selected as a
    // whole, so the next save writes that step.
    void aDroppedStepIsSelectedAgainAfterTheMove() {
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a")),
               step(QStringLiteral("b.png"), QStringLiteral("B"), QStringLiteral("b")),
               step(QStringLiteral("c.png"), QStringLiteral("C"), QStringLiteral("c"))});
        open();
        click(page->stepsList()->row(1));
        QTRY_COMPARE(workflows->selectedPictureName, QStringLiteral("b.png"));
        const QList<WorkflowPictureEntity> before = repo->steps.value(kWorkflow);
        // Puts the fake's list into the order the drop will produce, from a, b, c to a, c, b, so
        // that steps read again after the move come back in the new order.
        repo->steps.insert(kWorkflow, {before.at(0), before.at(2), before.at(1)});
        dropRow(1, 2);
        QTRY_VERIFY_WITH_TIMEOUT(
            repo->calls.contains(
                QStringLiteral("sortWorkflowPictures %1 [a.png,c.png,b.png]").arg(kWorkflow)),
            5000);
        // The selection has to follow the step and not the position: b.png moved from index 1 to
        // index 2, and its name, address and texts must move with it.
        QTRY_COMPARE_WITH_TIMEOUT(workflows->selectedSteps, (QMap<int, bool>{{2, true}}), 5000);
        QCOMPARE(workflows->selectedPictureName, QStringLiteral("b.png"));
        QCOMPARE(workflows->selectedImageUrl, kPictures + QStringLiteral("b.png"));
        QCOMPARE(title(), QStringLiteral("B"));
        QVERIFY(page->stepsList()->row(2)->tile()->isHighlighted());

        // Refused: the server's reason, and the selection stays.
        repo->failing << QStringLiteral("sortWorkflowPictures");
        // Would put b.png in front, but the repository now fails the sort, so the warning must
        // show the translated failure key while b.png stays selected.
        dropRow(2, 0);
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->failureKey), 5000);
        QCOMPARE(workflows->selectedPictureName, QStringLiteral("b.png"));
    }

    // A step not saved yet has nothing the server could sort: it cannot be dragged or moved.
    void anUnsavedStepStaysInPlace() {
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a"))});
        open();
        click(page->addStepWidget()->addButton());
        // The added step goes in at the front: row 0 is the new one and row 1 is a.png.
        QTRY_COMPARE(page->steps().size(), qsizetype(2));
        QVERIFY(!page->stepsList()->row(0)->isDraggable());
        QVERIFY(page->stepsList()->row(1)->isDraggable());
        QCOMPARE(page->pictureArea()->state(), WorkflowStepDropArea::State::addHint);
        // The hint still appears on the target, as dropRow checks; what must not follow is the
        // sort call.
        dropRow(0, 1);
        page->stepsList()->row(0)->tile()->setFocus();
        // Ctrl+Down is the keyboard way to move a step, and it has to be refused just like the
        // drop.
        QTest::keyClick(page->stepsList()->row(0)->tile(), Qt::Key_Down, Qt::ControlModifier);
        // A call that must not happen cannot be waited for, so the event loop gets a short while
        // in which a wrong one would show up in the log.
        QTest::qWait(50);
        QVERIFY2(!calls().contains(QStringLiteral("sortWorkflowPictures")), qPrintable(calls()));
    }

    // What the save sends depends on the editor: the original bytes when nothing was drawn,
    // a PNG of the drawing otherwise; Ctrl+S saves too.
    void theEditorsPictureIsUploaded_data() {
        QTest::addColumn<bool>("drawn");
        QTest::newRow("nothing drawn: the original") << false;
        QTest::newRow("drawn: a rendering") << true;
    }
    void theEditorsPictureIsUploaded() {
        QFETCH(bool, drawn);
        serve({step(QStringLiteral("a.jpg"), QStringLiteral("A"), QStringLiteral("a"))});
        open();
        if (drawn) {
            draw();
            // Writes the draft now instead of after the delay, so that the end of the test can
            // show the save removing it.
            page->drafts()->writeNow();
            QVERIFY(QFileInfo::exists(draftFile(QStringLiteral("a.jpg"))));
        }
        // Holds the upload back, so the file it names can be read before the save goes on; the
        // gate is opened again once the bytes have been checked.
        repo->bundles->gate.shut();
        // The shortcut is sent to the title field because it has to work while the user is typing.
        page->topRow()->titleField()->lineEdit()->setFocus();
        QTest::keyClick(page->topRow()->titleField()->lineEdit(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!repo->bundles->uploads.isEmpty(), 5000);
        QFile sent(repo->bundles->uploads.first().files.value(0).file);
        QVERIFY(sent.open(QIODevice::ReadOnly));
        const QByteArray bytes = sent.readAll();
        if (drawn) {
            // A PNG starts with the byte 0x89 and the letters PNG. The hex escape ends at the P,
            // which is no hex digit, so the literal needs no splitting.
            QVERIFY(bytes.startsWith("\x89PNG"));
            QVERIFY(bytes != png(QColor(40, 90, 140)));
            const QImage image = QImage::fromData(bytes);
            // The rendering keeps the size of the original picture, whatever size it has on
            // screen.
            QCOMPARE(image.size(), QSize(48, 32));
            // The point (17,4) is the middle of the rectangle's top edge, so it must carry the
            // colour of kRectangle.
            QCOMPARE(image.pixelColor(17, 4), QColor(0xFFF44336));
        } else {
            QCOMPARE(bytes, png(QColor(40, 90, 140)));
        }
        // The step keeps its name even when the content sent is a PNG rendering, because the name
        // identifies the step in the calls that follow.
        QCOMPARE(repo->bundles->uploads.first().files.value(0).uploadName, QStringLiteral("a.jpg"));
        repo->bundles->gate.open();
        // The texts are sent after the upload, under the same picture name.
        QTRY_VERIFY_WITH_TIMEOUT(
            repo->calls.contains(
                QStringLiteral("setDescriptionWorkflows %1 a.jpg title=A description=a").arg(kWorkflow)),
            5000);
        // Saved: the step is shown afresh, with nothing left unsaved.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving() && page->painter() && page->painter()->isLoaded(), 5000);
        QVERIFY(!page->hasUnsavedChanges());
        // The editor's own draft ends with the save and is not offered back by the reload.
        QVERIFY(!question());
        QVERIFY(!QFileInfo::exists(draftFile(QStringLiteral("a.jpg"))));
    }

    // The save that cannot happen says why, marks empty fields, and sends nothing.
    void aSaveThatCannotHappenSaysWhy_data() {
        // The message column holds a translation key, which is compared after translate. The last
        // two rows expect the same key: a file that can't be read as a picture counts as no
        // picture at all.
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("no title") << true << ""
                                  << ""
                                  << "title_or_description_empty_error";
        QTest::newRow("new step without a picture") << false << "T"
                                                    << ""
                                                    << "step_without_picture";
        QTest::newRow("new step with a file that is no picture") << false << "T"
                                                                 << "notes.jpg"
                                                                 << "step_without_picture";
    }
    void aSaveThatCannotHappenSaysWhy() {
        QFETCH(bool, withPicture);
        QFETCH(QString, title);
        QFETCH(QString, file);
        QFETCH(QString, message);
        serve({withPicture ? step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a"))
                           : step(QString())});
        open(withPicture);
        // Declared at this level so that the directory outlives the block below and the added file
        // stays in place while the page works with it.
        QTemporaryDir dir;
        if (!file.isEmpty()) {
            // The name has a picture's extension but the content is plain text, so the failure
            // shows up when the picture is loaded.
            QFile notAPicture(dir.filePath(file));
            QVERIFY(notAPicture.open(QIODevice::WriteOnly));
            notAPicture.write("just text");
            notAPicture.close();
            page->addFiles({notAPicture.fileName()});
            QTRY_COMPARE_WITH_TIMEOUT(page->pictureArea()->state(), WorkflowStepDropArea::State::failed,
                                      5000);
        }
        page->titleController()->setText(title);
        // The description is filled in every row, so the title is the one field that can be marked
        // as empty.
        page->descriptionController()->setText(QStringLiteral("d"));
        click(page->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(message), 5000);
        // True for the "no title" row alone; a missing picture is reported by its message without
        // marking a text field.
        QCOMPARE(page->topRow()->titleField()->hasError(), title.isEmpty());
        QVERIFY(!page->descriptionField()->hasError());
        QVERIFY2(!calls().contains(QStringLiteral("setDescriptionWorkflows")) &&
                     repo->bundles->uploads.isEmpty(),
                 qPrintable(calls()));
        // Typing into the marked field takes the mark away; the typed texts stay.
        page->titleController()->setText(QStringLiteral("jetzt"));
        QVERIFY(!page->topRow()->titleField()->hasError());
        QCOMPARE(page->descriptionController()->text(), QStringLiteral("d"));
    }

    // A refused upload stops the save: its reason is shown, no texts are sent, nothing is
    // reported as saved, and the work stays.
    void aRefusedUploadStopsTheSave() {
        // The drawing makes the save upload a rendering, and that upload is what fails. The texts
        // come after it in a save, so their call must be absent from the log.
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a"))});
        open();
        draw();
        repo->bundles->failing << QStringLiteral("saveBundle");
        click(page->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(repo->bundles->failureKey), 5000);
        QVERIFY2(!calls().contains(QStringLiteral("setDescriptionWorkflows")), qPrintable(calls()));
        QVERIFY(page->painter()->hasAnnotations());
        // The window has no snackbar, which is how the test sees that no success was reported.
        QVERIFY(!page->window()->findChild<SnackbarWidget*>());
    }

    // A picked file becomes the new step's picture; the new step is saved under its name and
    // put in front.
    void aNewStepGetsItsPictureFromAPickedFile() {
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a"))});
        open();
        QTemporaryDir dir;
        const QString picked = dir.filePath(QStringLiteral("neu.png"));
        QFile file(picked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(Qt::yellow));
        // Closing writes the buffered bytes out, so the page finds a complete file when it reads
        // it.
        file.close();
        // Takes the place of the file dialog, which would otherwise block the test. The path is
        // captured by value because the picker is called later, on the click.
        FileUtils::setImagePicker([picked](QWidget*) { return QStringList{picked}; });
        click(page->addStepWidget()->addButton());
        QTRY_COMPARE(page->steps().size(), qsizetype(2));
        QVERIFY(page->topRow()->pickButton()->isVisible());
        click(page->topRow()->pickButton());
        // Checked without waiting: the picked path must be taken over during the click itself,
        // while the picture loads afterwards.
        QCOMPARE(page->addedFiles(), QStringList{picked});
        QTRY_VERIFY_WITH_TIMEOUT(page->painter() && page->painter()->isLoaded(), 5000);
        // Once the step has a picture, the area takes no further files.
        QVERIFY(!page->pictureArea()->acceptsFiles());
        page->titleController()->setText(QStringLiteral("Neu"));
        page->descriptionController()->setText(QStringLiteral("neu"));
        click(page->saveButton());
        // The sort is awaited, and the text call is then checked without waiting, so the texts
        // must have been sent before the sort.
        QTRY_VERIFY_WITH_TIMEOUT(
            repo->calls.contains(QStringLiteral("sortWorkflowPictures %1 [neu.png]").arg(kWorkflow)), 5000);
        QCOMPARE(repo->bundles->uploads.first().files.value(0).uploadName, QStringLiteral("neu.png"));
        QVERIFY(repo->calls.contains(
            QStringLiteral("setDescriptionWorkflows %1 neu.png title=Neu description=neu").arg(kWorkflow)));
    }

    // A change is kept as a draft a moment later; the page after a kill offers it back.
    void aDraftSurvivesAndIsOfferedBack_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("discard") << false;
    }
    void aDraftSurvivesAndIsOfferedBack() {
        QFETCH(bool, restore);
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a"))});
        open();
        // Typing and drawing together make sure that one draft carries the texts as well as the
        // annotations.
        page->titleController()->setText(QStringLiteral("Entwurf"));
        draw();
        // The change is noted but not yet on disk, which is why the file is awaited next.
        QVERIFY(page->drafts()->isPending());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(draftFile(QStringLiteral("a.png"))), 5000);
        // Gone without the save or discard path, as in a crash.
        delete AppDialogs::openDialogs().last();
        QTRY_VERIFY(!page);
        QVERIFY(QFileInfo::exists(draftFile(QStringLiteral("a.png"))));

        // Doesn't wait for the picture, because the draft question comes first; the picture is
        // awaited after the answer.
        open(false);
        QTRY_VERIFY_WITH_TIMEOUT(question(), 5000);
        QCOMPARE(question()->questionLabel()->text(), translate("draft_found_question"));
        QVERIFY(answer(restore));
        QTRY_VERIFY(!question());
        QTRY_VERIFY_WITH_TIMEOUT(page->painter() && page->painter()->isLoaded(), 5000);
        QCOMPARE(title(), restore ? QStringLiteral("Entwurf") : QStringLiteral("A"));
        // Compares the whole drawing history, so a restored draft must bring back exactly the one
        // rectangle, and a discarded one must leave nothing behind.
        QCOMPARE(page->painter()->controller().paintHistory(),
                 restore ? QList<annotation::PaintInfo>{kRectangle} : QList<annotation::PaintInfo>{});
        // A restored draft stays on disk because its work is still unsaved; it goes with the save
        // below. A discarded one is removed right away.
        QCOMPARE(QFileInfo::exists(draftFile(QStringLiteral("a.png"))), restore);
        if (!restore)
            return;
        // Saving is the other way a draft ends.
        click(page->saveButton());
        // The title comes from the draft, while the description is still the served "a", as it was
        // never edited.
        QTRY_VERIFY_WITH_TIMEOUT(
            !page->isSaving() &&
                repo->calls.contains(
                    QStringLiteral("setDescriptionWorkflows %1 a.png title=Entwurf description=a")
                        .arg(kWorkflow)),
            5000);
        QVERIFY(!QFileInfo::exists(draftFile(QStringLiteral("a.png"))));
    }

    // Escape and "delete" close the window, asking first when something is unsaved; "back"
    // keeps it open, "discard" closes it and drops the draft.
    void closingAsksWhenSomethingIsUnsaved() {
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a"))});
        open();
        QLineEdit* line = page->topRow()->titleField()->lineEdit();
        line->setFocus();
        // Real key presses this time, added after the served "A", which gives the "Ax" expected
        // below.
        QTest::keyClicks(line, QStringLiteral("x"));
        QTest::keyClick(line, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(question(), 5000);
        QVERIFY(answer(false));
        QTRY_VERIFY(!question());
        QVERIFY(page);
        QCOMPARE(title(), QStringLiteral("Ax"));
        // Forces the write after the "back" answer, to show that the page still holds the unsaved
        // text and can keep it as a draft.
        page->drafts()->writeNow();
        QVERIFY(QFileInfo::exists(draftFile(QStringLiteral("a.png"))));

        // The window's own close control asks as well.
        auto* frame = qobject_cast<WindowWidget*>(AppDialogs::openDialogs().last()->content());
        // The page sits inside a window frame, and the close control belongs to the frame's tab,
        // so it is reached through the dialog's content.
        QVERIFY(frame && frame->tab());
        CloseButtonWidget* closeControl = frame->tab()->closeButton();
        QVERIFY(closeControl);
        click(closeControl);
        QTRY_VERIFY_WITH_TIMEOUT(question(), 5000);
        QVERIFY(answer(false));
        QTRY_VERIFY(!question());
        QVERIFY(page);

        click(page->deleteButton());
        QTRY_VERIFY_WITH_TIMEOUT(question(), 5000);
        QVERIFY(answer(true));
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
        QVERIFY(!QFileInfo::exists(draftFile(QStringLiteral("a.png"))));
        // The controller outlives the page, so closing has to clear the selection there, or the
        // next page would start with a stale one.
        QVERIFY(workflows->selectedSteps.isEmpty());
        QVERIFY(workflows->selectedPictureName.isEmpty());

        // Nothing unsaved: Escape closes at once.
        open();
        // Escape now comes from a step tile instead of a text field. The draft was dropped with
        // the discard above, so no question stands in the way.
        page->stepsList()->row(0)->tile()->setFocus();
        QTest::keyClick(page->stepsList()->row(0)->tile(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
    }

    // The step column works from the keyboard: arrows walk, Enter selects.
    void stepsAreChosenFromTheKeyboard() {
        serve({step(QStringLiteral("a.png"), QStringLiteral("A"), QStringLiteral("a")),
               step(QStringLiteral("b.png"), QStringLiteral("B"), QStringLiteral("b"))});
        open();
        page->stepsList()->row(0)->tile()->setFocus();
        // Sent to whatever has the focus, as a real key press would be. Down moves the focus at
        // once and leaves the selection alone; Return then selects.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), page->stepsList()->row(1)->tile());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(workflows->selectedPictureName, QStringLiteral("b.png"), 5000);
        // The row is looked up again on each try, so this holds even if selecting replaces the row
        // widgets: the focus must end on the tile of the chosen step.
        QTRY_COMPARE(QApplication::focusWidget(), page->stepsList()->row(1)->tile());
    }
};

// Supplies main with a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this source file, so its moc code has to be included below it.
QTEST_MAIN(TestWorkflowPicturesPage)
#include "tst_workflow_pictures_page.moc"
