#include "kit_test_environment.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/question_dialog.h"
#include "presentation/common_widgets/rename_dialog.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/warning_dialog.h"

#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kit_test;

namespace {
// A content with a preferred size of its own and two focusable fields.
class SizedContent : public QWidget {
public:
    explicit SizedContent(QSize size) : m_size(size) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        layout->addWidget(new QLineEdit(this));
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

QWidget* sizedContent(QSize size) {
    return new SizedContent(size);
}
} // namespace

class TestAppDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void init() {
        m_window = std::make_unique<HostWindow>();
        QVERIFY(m_window->exposed());
    }
    void cleanup() {
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        m_window.reset();
    }

    void editNameCallsBackOnlyWhenClosedWithAName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::newRow("save unchanged") << QString() << "save" << QStringList{"Bundle 7"};
        QTest::newRow("save edited") << " B"
                                     << "save" << QStringList{"Bundle 7 B"};
        QTest::newRow("save emptied") << "<clear>"
                                      << "save" << QStringList{""};
        QTest::newRow("cancel") << " B"
                                << "cancel" << QStringList{};
        QTest::newRow("click outside") << " B"
                                       << "outside" << QStringList{};
        QTest::newRow("escape") << " B"
                                << "escape" << QStringList{};
    }
    void editNameCallsBackOnlyWhenClosedWithAName() {
        QFETCH(QString, typed);
        QFETCH(QString, closeBy);
        QFETCH(QStringList, expectedCalls);
        QStringList calls;
        auto outcome = start(AppDialogs::openEditName(QStringLiteral("Bundle 7"),
                                                      [&calls](const QString& name) { calls.append(name); }));
        auto* route = topDialog();
        QVERIFY(route);
        auto* dialog = qobject_cast<RenameDialog*>(route->content());
        QVERIFY(dialog);
        QLineEdit* field = dialog->nameField()->lineEdit();
        QCOMPARE(field->text(), QStringLiteral("Bundle 7"));
        if (typed == QLatin1String("<clear>")) {
            field->clear();
        } else if (!typed.isEmpty()) {
            field->setFocus();
            field->end(false);
            QTest::keyClicks(field, typed);
        }
        if (closeBy == QLatin1String("save"))
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        else if (closeBy == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (closeBy == QLatin1String("outside"))
            clickBarrier(route);
        else
            QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        QCOMPARE(calls, expectedCalls);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void renameDialogOpensReadyForTypingAndEnterSaves() {
        QStringList calls;
        auto outcome = start(AppDialogs::openEditName(QStringLiteral("Bundle 7"),
                                                      [&calls](const QString& name) { calls.append(name); }));
        auto* dialog = qobject_cast<RenameDialog*>(topDialog()->content());
        QVERIFY(dialog);
        QLineEdit* field = dialog->nameField()->lineEdit();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(field), 2000);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hall 3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        QCOMPARE(calls, QStringList{QStringLiteral("Hall 3")});
    }

    void renameDialogLaysOutTwoEqualButtons() {
        auto outcome = start(AppDialogs::openEditName(QStringLiteral("x"), {}));
        auto* dialog = qobject_cast<RenameDialog*>(topDialog()->content());
        QVERIFY(dialog);
        QCOMPARE(dialog->cancelButton()->width(), dialog->saveButton()->width());
        QCOMPARE(dialog->saveButton()->x() - dialog->cancelButton()->geometry().right() - 1,
                 RenameDialog::buttonGap);
        QCOMPARE(dialog->nameField()->currentFill(), RenameDialog::fieldFill);
        QCOMPARE(dialog->cancelButton()->label(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->saveButton()->label(), QStringLiteral("Save"));
    }

    void simpleDialogSizesItsContent_data() {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("wrapped") << true << QSize(700, 500);
        QTest::newRow("own size") << false << QSize(320, 180);
    }
    void simpleDialogSizesItsContent() {
        QFETCH(bool, wrap);
        QFETCH(QSize, expected);
        auto* content = sizedContent(QSize(320, 180));
        auto outcome = start(AppDialogs::openSimpleDialog(content, {.wrapContent = wrap}));
        DialogRoute* route = topDialog();
        QCOMPARE(route->geometry(), m_window->rect());
        QCOMPARE(content->size(), expected);
        QCOMPARE(content->geometry().center(), route->rect().center());
        QVERIFY(!outcome->done);
    }

    void simpleDialogCompletesWithTheValueItWasClosedWith() {
        auto* content = sizedContent(QSize(200, 100));
        auto outcome = start(AppDialogs::openSimpleDialog(content));
        QVERIFY(AppDialogs::close(content->findChild<QLineEdit*>(), QVariant(42)));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        QCOMPARE(*outcome->value, QVariant(42));
    }

    void clickOnTheCardDoesNotClose() {
        auto outcome = start(AppDialogs::openSimpleDialog(sizedContent(QSize(200, 100))));
        DialogRoute* route = topDialog();
        QTest::mouseClick(route->content(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!outcome->done);
        clickBarrier(route);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        QVERIFY(!outcome->value->isValid());
    }

    void barrierOfANonDismissibleDialogKeepsItOpen() {
        auto* content = sizedContent(QSize(200, 100));
        auto outcome = start(AppDialogs::openSimpleDialog(content, {.barrierDismissible = false}));
        DialogRoute* route = topDialog();
        clickBarrier(route);
        QTest::keyClick(route, Qt::Key_Escape);
        QVERIFY(!outcome->done);
        QVERIFY(AppDialogs::close(content));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
    }

    void updateDialogClosesOnlyByItself() {
        QPointer<QWidget> window;
        AppDialogs::setUpdateWindowFactory([&window] {
            window = sizedContent(QSize(300, 200));
            return window.data();
        });
        auto outcome = start(AppDialogs::openUpdateDialog());
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(300, 200));
        clickBarrier(topDialog());
        QTest::keyClick(topDialog(), Qt::Key_Escape);
        QVERIFY(!outcome->done);
        AppDialogs::close(window);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        AppDialogs::setUpdateWindowFactory({});
    }

    void languagePopUpShowsTheSuppliedContent() {
        auto withoutFactory = start(AppDialogs::openLanguagePopUp());
        QVERIFY(withoutFactory->done);
        QVERIFY(AppDialogs::openDialogs().isEmpty());

        AppDialogs::setLanguagePopUpFactory([] { return sizedContent(QSize(400, 300)); });
        auto outcome = start(AppDialogs::openLanguagePopUp());
        QCOMPARE(topDialog()->content()->size(), QSize(400, 300));
        clickBarrier(topDialog());
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        AppDialogs::setLanguagePopUpFactory({});
    }

    void serverErrorShowsTheTranslationOrTheTextItself_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key") << "user_not_allowed" << translate("user_not_allowed");
        QTest::newRow("plain text") << "Der Server antwortet nicht"
                                    << "Der Server antwortet nicht";
        QTest::newRow("markup stays text") << "<b>x</b>"
                                           << "<b>x</b>";
        QTest::newRow("no message") << "" << translate("something_went_wrong");
        QTest::newRow("blank message") << "  " << translate("something_went_wrong");
    }
    void serverErrorShowsTheTranslationOrTheTextItself() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QVERIFY(translate("user_not_allowed") != QLatin1String("user_not_allowed"));
        AppDialogs::showServerError(message);
        auto* dialog = qobject_cast<WarningDialog*>(topDialog()->content());
        QVERIFY(dialog);
        QCOMPARE(dialog->textLabel()->text(), shown);
        QCOMPARE(dialog->textLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(dialog->okButton()->label(), QStringLiteral("OK"));
        QCOMPARE(dialog->okButton()->width(), WarningDialog::buttonWidth);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void dialogsStackAndCloseInOrder() {
        auto first = start(AppDialogs::openSimpleDialog(sizedContent(QSize(200, 100))));
        DialogRoute* bottom = topDialog();
        AppDialogs::showServerError(QStringLiteral("second"));
        DialogRoute* top = topDialog();
        QVERIFY(top != bottom);
        QCOMPARE(AppDialogs::openDialogs(), (QList<DialogRoute*>{bottom, top}));
        // The top barrier takes the click; only the top dialog closes.
        clickBarrier(top);
        QCOMPARE(AppDialogs::openDialogs(), QList<DialogRoute*>{bottom});
        QVERIFY(!first->done);
        clickBarrier(bottom);
        QTRY_VERIFY_WITH_TIMEOUT(first->done, 2000);
    }

    void barrierStaysOverPagesAddedLaterAndFollowsTheWindow() {
        auto outcome = start(AppDialogs::openSimpleDialog(sizedContent(QSize(200, 100))));
        DialogRoute* route = topDialog();
        auto* page = new QPushButton(QStringLiteral("page"), m_window.get());
        page->setGeometry(m_window->rect());
        page->show();
        QCOMPARE(m_window->childAt(5, 5), static_cast<QWidget*>(route));
        m_window->resize(1200, 800);
        QCOMPARE(route->geometry(), QRect(0, 0, 1200, 800));
        QCOMPARE(route->content()->geometry().center(), QRect(0, 0, 1200, 800).center());
    }

    void tabKeepsTheFocusInsideTheDialog() {
        auto* below = new QLineEdit(m_window.get());
        below->show();
        below->setFocus();
        auto* content = sizedContent(QSize(200, 100));
        auto outcome = start(AppDialogs::openSimpleDialog(content));
        const auto fields = content->findChildren<QLineEdit*>();
        fields.first()->setFocus();
        QSet<QWidget*> visited;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.insert(QApplication::focusWidget());
        }
        QCOMPARE(visited, (QSet<QWidget*>{fields[0], fields[1]}));
        // Closing gives the focus back to where it was.
        clickBarrier(topDialog());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(below));
    }

    // Every confirmation answers Enter with its main action as it opens, without a button
    // tabbed to first; a button the user tabbed to takes Enter itself.
    void enterAnswersWithTheMainAction_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("tabFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("delete confirmation") << "delete" << false << "delete";
        QTest::newRow("delete confirmation, back tabbed to") << "delete" << true << "back";
        QTest::newRow("question") << "question" << false << "yes";
        QTest::newRow("question, no tabbed to") << "question" << true << "no";
        QTest::newRow("warning") << "warning" << false << "ok";
    }
    void enterAnswersWithTheMainAction() {
        QFETCH(QString, dialog);
        QFETCH(bool, tabFirst);
        QFETCH(QString, expected);
        QString answered;
        Outcome<std::optional<bool>> question;
        Outcome<QVariant> closed;
        if (dialog == u"delete") {
            auto* confirm = new DeleteConfirmWidget(
                [&answered](QPointer<DeleteConfirmWidget> asking) {
                    answered = QStringLiteral("delete");
                    asking->closeDialog();
                },
                QStringLiteral("Delete it?"));
            closed = start(AppDialogs::openSimpleDialog(confirm));
        } else if (dialog == u"question") {
            question = start(AppDialogs::askQuestion(QStringLiteral("unsaved_changes_question"),
                                                     QStringLiteral("discard"), QStringLiteral("back")));
        } else {
            AppDialogs::showServerError(QStringLiteral("something_went_wrong"));
        }
        QVERIFY(topDialog());
        if (tabFirst)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), 2000);
        if (question) {
            QVERIFY(question->done);
            answered = question->value->value_or(false) ? QStringLiteral("yes") : QStringLiteral("no");
        } else if (dialog == u"delete") {
            if (answered.isEmpty())
                answered = QStringLiteral("back");
        } else {
            answered = QStringLiteral("ok");
        }
        QCOMPARE(answered, expected);
    }

    void aDialogGoingAwayWithItsWindowCompletesWithoutValue() {
        auto outcome = start(AppDialogs::openSimpleDialog(sizedContent(QSize(200, 100))));
        m_window.reset();
        QVERIFY(outcome->done);
        QVERIFY(!outcome->value->isValid());
    }

    void withoutAWindowNothingOpens() {
        m_window.reset();
        auto* content = new QWidget;
        QPointer<QWidget> guard(content);
        auto outcome = start(AppDialogs::openSimpleDialog(content));
        QVERIFY(outcome->done);
        QVERIFY(!guard);
    }

private:
    std::unique_ptr<HostWindow> m_window;
};

QTEST_MAIN(TestAppDialogs)
#include "tst_app_dialogs.moc"
