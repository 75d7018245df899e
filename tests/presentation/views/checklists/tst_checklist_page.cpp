#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "support/app_test_world.h"
#include "presentation/views/checklists/checklist_controller.h"
#include "presentation/views/checklists/checklist_details_dialog.h"
#include "presentation/views/checklists/checklist_page.h"
#include "presentation/views/checklists/company_widget.h"
#include "presentation/views/checklists/document_opener.h"
#include "presentation/views/checklists/toggle_switch_widget.h"
#include "support/retranslation_check.h"
#include "support/top_dialog_content.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using app_test::World;
using test_support::topDialogContent;

namespace {
// Sent as the reply and later compared byte for byte with the file that was opened.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n% checklist\n%%EOF\n");
const QString kEndpoint = QStringLiteral("/v1/report/checklist");

QWidget* focused() { return QApplication::focusWidget(); }

// A TextInputWidget wraps an editor, so focus and keys go to that inner widget; another kind of
// widget gets them itself. Nothing is cleared first, so the text joins what the field already
// holds.
void type(QWidget* field, const QString& text) {
    auto* input = qobject_cast<TextInputWidget*>(field);
    QWidget* target = input ? input->editor() : field;
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(target, text);
}
} // namespace

// The checklist screen over the real checklist module and a fake server: the tile, the details
// dialog, the spinner, opening the PDF, failures, the search and the keyboard.
class TestChecklistPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    ChecklistPage* screen = nullptr;
    QStringList opened;

    // value(0) gives null for an empty list, where an index access would assert.
    CompanyWidget* tile() const { return screen->tiles().value(0); }
    // Looked up afresh at each call, so it follows dialogs as they come and is null once the
    // dialog has closed.
    ChecklistDetailsDialog* dialog() const { return topDialogContent<ChecklistDetailsDialog>(); }
    // Gives an empty string while no warning is up, so a test can poll it until the expected text
    // appears.
    QString warningText() const {
        auto* warning = topDialogContent<WarningDialog>();
        auto* text = warning ? warning->findChild<QLabel*>(QStringLiteral("warningText")) : nullptr;
        return text ? text->text() : QString();
    }
    void openDialogFromTile() {
        tile()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tile(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && dialog()->isVisible(), 2000);
    }
    // Selecting everything first makes the typed text replace the old one. With an empty text
    // there is nothing to type, so Backspace removes the selection instead; Return then starts the
    // search.
    void search(const QString& text) {
        QLineEdit* line = screen->appbar()->searchField()->lineEdit();
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        env->bed->sessions().setToken(app_test::token);
        opened.clear();
        DocumentOpener::setOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        screen = new ChecklistPage(env->window.get());
        screen->setGeometry(env->window->rect());
        screen->show();
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
    }
    void cleanup() {
        delete screen;
        screen = nullptr;
        DocumentOpener::setOpener({});
        env.reset();
    }

    // The whole way from the keyboard: tile, inputs, box, Enter; the spinner while the server
    // works, taps ignored meanwhile; then the PDF is opened.
    void aJobChecklistIsFetchedAndOpened() {
        // The 400 ms delay keeps the tile loading long enough to look at the spinner and to try a
        // second tap.
        env->network().addReply("POST", kEndpoint, CannedReply::bytes(200, kPdf).delayed(400));
        QCOMPARE(screen->tiles().size(), 1);
        openDialogFromTile();
        QCOMPARE(focused(), dialog()->jobField()->editor());
        QTest::keyClicks(focused(), QStringLiteral("A-100"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), dialog()->quantityField()->editor());
        QTest::keyClicks(focused(), QStringLiteral("1x2")); // digits only
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), dialog()->usedBox());
        QTest::keyClick(focused(), Qt::Key_Space);
        QVERIFY(dialog()->usedBox()->isChecked());
        QTest::keyClick(focused(), Qt::Key_Return);

        // The dialog goes away while the reply is still held back; from then on the tile shows the
        // progress.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(tile()->isLoading(), 2000);
        QVERIFY(tile()->spinner()->isVisible());
        // A second tap while loading opens nothing.
        QTest::keyClick(tile(), Qt::Key_Return);
        QTest::mouseClick(tile(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(AppDialogs::openDialogs().isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 5000);
        // No waiting here: once the opening is seen, the tile must already have left its loading
        // state.
        QVERIFY(!tile()->isLoading());
        QVERIFY(!tile()->spinner()->isVisible());
        QVERIFY(screen->loadingIndexes().isEmpty());
        QFile file(opened.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kPdf);
        QVERIFY(file.fileName().contains(QStringLiteral("AUFTRAG-A-100-")));
        const QList<RecordedRequest> sent = env->network().requestsTo(kEndpoint);
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().jsonBody();
        QVERIFY(body["auftrag"] == Json("A-100"));
        // The x in 1x2 was dropped while typing, so the quantity is 12, sent as a number and not
        // as text.
        QVERIFY(body["count"] == Json(12));
        QVERIFY(body["used"] == Json(true));
        QVERIFY(body["serial_number"].is_null());
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    // Refused inputs are marked where they show, the range is given, the dialog stays and
    // nothing goes out; the texts survive the switch; Space flips it.
    void aRefusedFormMarksTheVisibleInputsAndSendsNothing() {
        openDialogFromTile();
        ChecklistDetailsDialog* d = dialog();
        type(d->jobField(), QStringLiteral("AB"));
        type(d->quantityField(), QStringLiteral("101"));
        QTest::mouseClick(d->submitButton(), Qt::LeftButton);
        QVERIFY(d->jobField()->hasError());
        QVERIFY(d->quantityField()->hasError());
        QVERIFY(!d->serialField()->hasError());
        QCOMPARE(d->quantityMessage()->text(), QStringLiteral("0 < Quantity ≤ 100"));
        QVERIFY(d->quantityMessage()->isVisible());
        QVERIFY(!d->serialField()->isVisible());

        // The mode changes by keyboard; only the serial number shows, empty and refused.
        d->lostSwitch()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d->lostSwitch(), Qt::Key_Space);
        QVERIFY(d->lostSwitch()->isChecked());
        QVERIFY(d->serialField()->isVisible());
        QVERIFY(!d->jobField()->isVisible() && !d->quantityField()->isVisible() && !d->usedBox()->isVisible());
        // Return on the switch submits the form, where Space flips the switch. The serial number
        // is still empty and so gets marked.
        QTest::keyClick(d->lostSwitch(), Qt::Key_Return);
        QVERIFY(d->serialField()->hasError());
        // The marks and the message of the earlier submit must be gone, as in lost mode the
        // outcome concerns the serial number alone.
        QVERIFY(!d->jobField()->hasError() && !d->quantityField()->hasError());
        QCOMPARE(d->quantityMessage()->text(), QString());

        // Back again: what was typed is still there.
        QTest::keyClick(d->lostSwitch(), Qt::Key_Space);
        QCOMPARE(d->jobField()->text(), QStringLiteral("AB"));
        QCOMPARE(d->quantityField()->text(), QStringLiteral("101"));
        // Gives a request or a closing dialog that is still queued the time to show, so that the
        // checks for nothing happening mean something.
        QTest::qWait(50);
        QCOMPARE(dialog(), d);
        QCOMPARE(env->network().requestsTo(kEndpoint).size(), 0);
        QVERIFY(!tile()->isLoading());
    }

    void theDialogRetranslatesInPlace() {
        openDialogFromTile();
        ChecklistDetailsDialog* d = dialog();
        type(d->quantityField(), QStringLiteral("0"));
        d->submit();
        ZELMO_VERIFY_RETRANSLATED(d, "de");
        // The macro leaves German in use. The message is put into it, while the typed 0 stays as
        // it was.
        QCOMPARE(d->quantityMessage()->text(), QStringLiteral("0 < Menge ≤ 100"));
        QCOMPARE(d->quantityField()->text(), QStringLiteral("0"));
    }

    // A failed download is shown; the spinner goes and nothing is opened.
    void aFailedDownloadShowsWhy_data() {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server refusal") << app_test::refusal(403, "forbidden") << "You are not allowed to do this.";
        QTest::newRow("not a pdf") << CannedReply::text(200, "<html>proxy</html>")
                                   << "Something went wrong. Please try again.";
    }
    void aFailedDownloadShowsWhy() {
        QFETCH(CannedReply, reply);
        QFETCH(QString, shown);
        env->network().addReply("POST", kEndpoint, reply);
        QCoro::Task<> flow = screen->requestChecklist(0);
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), 2000);
        dialog()->lostSwitch()->click();
        type(dialog()->serialField(), QStringLiteral("SN-77"));
        QTest::keyClick(dialog()->serialField()->editor(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(warningText(), shown, 5000);
        QVERIFY(!tile()->isLoading());
        QVERIFY(opened.isEmpty());
        QVERIFY(env->network().requestsTo(kEndpoint).first().jsonBody()["serial_number"] == Json("SN-77"));
    }

    // Without a program for PDF files the checklist is still there, and the user is told where.
    void aPdfNobodyCouldOpenIsNamed() {
        QString tried;
        DocumentOpener::setOpener([&tried](const QString& path) {
            tried = path;
            // False reports that the file could not be opened, which leads to the warning checked
            // below.
            return false;
        });
        env->network().addReply("POST", kEndpoint, CannedReply::bytes(200, kPdf));
        QCoro::Task<> flow = screen->requestChecklist(0);
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), 2000);
        dialog()->lostSwitch()->click();
        type(dialog()->serialField(), QStringLiteral("SN-78"));
        QTest::keyClick(dialog()->serialField()->editor(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!tried.isEmpty(), 5000);
        // The warning shows the path in the platform's own spelling, so the test converts it the
        // same way, for example to backslashes on Windows.
        QTRY_VERIFY_WITH_TIMEOUT(warningText().contains(QDir::toNativeSeparators(tried)), 2000);
        QVERIFY(warningText() != translate("something_went_wrong"));
        // The file must outlast the failed opening, or the path in the warning would lead nowhere.
        QVERIFY(QFile::exists(tried));
    }

    void searchShowsMatchesOrThePlaceholder() {
        search(QStringLiteral("cr-disk"));
        QVERIFY(screen->controller()->isSearching.get());
        QCOMPARE(screen->tiles().size(), 1);
        QVERIFY(!screen->showsNoResult());

        search(QStringLiteral("Zahnrad"));
        QVERIFY(screen->showsNoResult());
        QVERIFY(screen->tiles().isEmpty());
        QVERIFY(screen->noSearchPlaceholder()->mainLabel()->text().contains(QStringLiteral("Zahnrad")));
        QVERIFY(screen->noSearchPlaceholder()->mainLabel()->text().contains(translate("something_wrong_checklist")));
        ZELMO_VERIFY_RETRANSLATED(screen, "de");
        // The search word is the user's own text and survives the translation of the sentence
        // around it.
        QVERIFY(screen->noSearchPlaceholder()->mainLabel()->text().contains(QStringLiteral("Zahnrad")));

        // Emptying the field shows every tile again.
        search(QString());
        QVERIFY(!screen->controller()->isSearching.get());
        QCOMPARE(screen->tiles().size(), 1);
        QVERIFY(!screen->showsNoResult());

        // Refresh leaves a search and empties the field.
        search(QStringLiteral("Zahnrad"));
        QTest::mouseClick(screen->appbar()->refreshButton(), Qt::LeftButton);
        QCOMPARE(screen->appbar()->searchField()->text(), QString());
        QVERIFY(!screen->showsNoResult());
        QCOMPARE(screen->tiles().size(), 1);
    }

    // Fixes the focus order: search field, refresh button, tile. Space on the tile opens the
    // dialog just as Return does in openDialogFromTile.
    void tabReachesTheTileAfterTheBar() {
        screen->focusSearch();
        QCOMPARE(focused(), screen->appbar()->searchField()->editor());
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), screen->appbar()->refreshButton());
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), tile());
        QTest::keyClick(focused(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(dialog(), 2000);
    }
};

Q_DECLARE_METATYPE(CannedReply)

QTEST_MAIN(TestChecklistPage)
#include "tst_checklist_page.moc"
