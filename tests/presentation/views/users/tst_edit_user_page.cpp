#include "edit_user_test_environment.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/ignore_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/home/child_expanded_button_widget.h"
#include "presentation/views/home/main_expanded_button_widget.h"
#include "presentation/views/users/edit_field_button_widget.h"
#include "presentation/views/users/generate_password_widget.h"
#include "presentation/views/users/secret_clipboard.h"
#include "support/json_compare.h"
#include "support/retranslation_check.h"

#include <QLoggingCategory>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

using edit_user_test::Environment;
using edit_user_test::user;

namespace {
const QString kPassword = QStringLiteral("k9!Tq2#mLp8x");

// Everything Qt and the program log while a test runs.
QStringList& captured() {
    static QStringList lines;
    return lines;
}

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    captured().append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

UserEntity mobileUser() {
    UserEntity entity = user("7", "ivo", UserRole::USER, QStringLiteral("ivo@zelmo.hr"));
    entity.mobile = true;
    entity.appVersion = QStringLiteral("2.4.0");
    return entity;
}

UserEntity desktopUser() {
    UserEntity entity = user("8", "mia", UserRole::ADMIN);
    entity.mobile = false;
    entity.appVersion = QStringLiteral("1.0.0");
    return entity;
}
} // namespace

// The editor as a person uses it: creating a user by name, the password area with its
// cooldown, the keyboard, the language.
class TestEditUserPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;

    EditUserPage* page() const { return env->page; }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // The editor has settled: its first control has the focus.
    bool settled() const {
        return QTest::qWaitFor([this] { return page() && focused() == page()->nameButton(); }, 2000);
    }
    void acceptPassword(const char* id, int delayMs = 0) {
        env->network().addReply("PATCH", QStringLiteral("/v1/user/update/") + QLatin1String(id),
                                CannedReply::json(200, {{"secret_phrase", kPassword.toStdString()}}).delayed(delayMs));
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<Environment>();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() {
        env.reset();
        QGuiApplication::clipboard()->clear();
    }

    void controllerLivesWithTheEditor() {
        QVERIFY(env->openEditor(mobileUser()));
        QVERIFY(settled());
        QCOMPARE(ControllerRegistry::instance().find<EditUserController>(), page()->controller());
        QTest::keyClick(focused(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!env->page, 2000);
        QVERIFY(!ControllerRegistry::instance().find<EditUserController>());
    }

    void newUserIsCreatedByNameAloneAndThenGetsItsFirstPassword() {
        env->openList({});
        env->network().addReply("POST", "/v1/auth/register",
                                CannedReply::json(201, {{"user", {{"id", "9"}, {"username", "nika"}, {"role", "USER"}}}}));
        acceptPassword("9");
        QVERIFY(env->openEditor(std::nullopt, true));

        // Only the name works before the account exists.
        QVERIFY(page()->leftPart()->isIgnoring());
        QVERIFY(page()->lockedFields()->isIgnoring());
        QVERIFY(page()->lockedRoles()->isIgnoring());
        QVERIFY(page()->emailButton()->isHidden());
        QVERIFY(page()->applyButton()->isHidden());
        QVERIFY(page()->passwordArea()->isHidden());

        // From the keyboard: the pencil has the focus, Enter starts editing, Enter confirms.
        QTRY_COMPARE_WITH_TIMEOUT(focused(), static_cast<QWidget*>(page()->nameButton()), 2000);
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(page()->controller()->isEditingName.get());
        QCOMPARE(focused(), static_cast<QWidget*>(page()->nameField()->lineEdit()));
        QTest::keyClicks(focused(), QStringLiteral("nika"));
        QCOMPARE(env->changeRequests(), 0);
        QTest::keyClick(focused(), Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(page()->controller()->userExists.get(), 5000);
        const QList<RecordedRequest> registrations = env->requests("POST", "/v1/auth/register");
        QCOMPARE(registrations.size(), 1);
        QCOMPARE_JSON(registrations.first().jsonBody(), (Json{{"username", "nika"}}));
        QVERIFY(!page()->controller()->isEditingName.get());
        QCOMPARE(page()->controller()->editedId(), QStringLiteral("9"));
        QVERIFY(!page()->leftPart()->isIgnoring());
        QVERIFY(!page()->lockedFields()->isIgnoring());
        QVERIFY(page()->emailButton()->isVisible());
        QVERIFY(page()->applyButton()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(env->requests("GET", "/v1/user").size(), 2, 2000);

        // Never signed in: the first password can be generated.
        GeneratePasswordWidget* area = page()->passwordArea();
        QVERIFY(area->isVisible());
        QVERIFY(area->showsRegenerate());
        area->regenerateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), kPassword, 5000);
        QCOMPARE(env->requests("PATCH", "/v1/user/update/9").size(), 1);
        QVERIFY(env->isEditorOpen());
    }

    void registrationRefusedKeepsTheNameInEditMode_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused") << true << "apiError_name_taken";
        QTest::newRow("no answer") << false << "something_went_wrong";
    }
    void registrationRefusedKeepsTheNameInEditMode() {
        QFETCH(bool, answered);
        QFETCH(QString, expected);
        env->network().addReply("POST", "/v1/auth/register",
                                answered ? app_test::refusal(409, "name_taken") : CannedReply::unreachable());
        QVERIFY(env->openEditor(std::nullopt, true));
        page()->nameButton()->click();
        QTest::keyClicks(page()->nameField()->lineEdit(), QStringLiteral("ana"));
        page()->nameButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(expected), 5000);
        QVERIFY(!page()->controller()->userExists.get());
        QVERIFY(page()->controller()->isEditingName.get());
        QCOMPARE(page()->nameField()->text(), QStringLiteral("ana"));
        QVERIFY(env->isEditorOpen());
    }

    void passwordGoesToTheClipboardAsASecretAndCoolsDown() {
        acceptPassword("7");
        QVERIFY(env->openEditor(mobileUser()));
        GeneratePasswordWidget* area = page()->passwordArea();
        QVERIFY(area->showsRegenerate());
        QCOMPARE(area->regenerateLabel()->text(), translate("regenerate_password"));

        QStringList texts;
        connect(&page()->controller()->cooldownTimers, &ObservableBase::changed, page(), [&] {
            if (TimerModel* timer = page()->controller()->cooldownTimers.get().value(QStringLiteral("7")))
                if (texts.isEmpty())
                    connect(&timer->text, &ObservableBase::changed, timer, [&texts, timer] { texts << timer->text.get(); });
        });
        area->regenerateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), kPassword, 5000);

        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime);
        QCOMPARE(mime->text(), kPassword);
        QCOMPARE(mime->data(SecretClipboard::kdeHintFormat), QByteArray("secret"));
        QVERIFY(mime->hasFormat(SecretClipboard::windowsExcludeFormat));
        QCOMPARE(mime->data(SecretClipboard::windowsHistoryFormat), QByteArray(4, '\0'));

        // The countdown replaces the button at once and runs down to nothing.
        QVERIFY(area->showsCoolDown());
        QVERIFY(!area->showsRegenerate());
        QTRY_VERIFY_WITH_TIMEOUT(area->showsRegenerate(), 10000);
        QVERIFY(!area->showsCoolDown());
        // Shown from the press on, then one text a tick.
        QCOMPARE(texts.first(), QStringLiteral("2 minutes 0 second"));
        QCOMPARE(texts.at(1), QStringLiteral("1 minute 59 seconds"));
        QVERIFY(texts.contains(QStringLiteral("1 minute 0 second")));
        QVERIFY(texts.indexOf(QStringLiteral("0 minute 59 seconds")) > texts.indexOf(QStringLiteral("1 minute 0 second")));
        QCOMPARE(texts.last(), QStringLiteral("0 minute 0 second"));
        QCOMPARE(texts.size(), 121);
        QCOMPARE(env->requests("PATCH", "/v1/user/update/7").size(), 1);
    }

    void secondRequestIsImpossibleWhileCoolingDown() {
        acceptPassword("7");
        TimerModel::setTickInterval(std::chrono::hours(1));
        QVERIFY(env->openEditor(mobileUser()));
        EditUserController* controller = page()->controller();
        page()->passwordArea()->regenerateButton()->click();
        // A second press while the first request is on its way sends nothing either.
        QCOMPARE(test_support::awaitTask(controller->onRegeneratePasswordTap(QStringLiteral("7"))),
                 ActionOutcome::ignored());
        QTRY_VERIFY_WITH_TIMEOUT(controller->activeCoolDown(QStringLiteral("7")), 5000);
        QCOMPARE(test_support::awaitTask(controller->onRegeneratePasswordTap(QStringLiteral("7"))),
                 ActionOutcome::ignored());
        QCOMPARE(env->requests("PATCH", "/v1/user/update/7").size(), 1);
        QCOMPARE(page()->passwordArea()->coolDownLabel()->text(), QStringLiteral("2 minutes 0 second"));
    }

    void passwordRefusedIsShownAndTheButtonStays() {
        env->network().addReply("PATCH", "/v1/user/update/7", app_test::refusal(403, "forbidden"));
        QVERIFY(env->openEditor(mobileUser()));
        page()->passwordArea()->regenerateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("apiError_forbidden"), 5000);
        QVERIFY(page()->passwordArea()->showsRegenerate());
        QVERIFY(page()->passwordArea()->regenerateButton()->isEnabled());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void passwordOfferedToMobileAndNeverSignedInOnly_data() {
        // mobile: 1 true, 0 false, -1 absent
        QTest::addColumn<int>("mobile");
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<bool>("offered");
        QTest::newRow("mobile client") << 1 << "2.4.0" << true;
        QTest::newRow("desktop client") << 0 << "1.0.0" << false;
        QTest::newRow("unknown client") << -1 << "1.0.0" << false;
        QTest::newRow("never signed in") << -1 << "" << true;
        QTest::newRow("desktop, never signed in") << 0 << "" << true;
    }
    void passwordOfferedToMobileAndNeverSignedInOnly() {
        QFETCH(int, mobile);
        QFETCH(QString, appVersion);
        QFETCH(bool, offered);
        UserEntity edited = user("7", "ivo", UserRole::USER);
        if (mobile >= 0)
            edited.mobile = mobile == 1;
        if (!appVersion.isEmpty())
            edited.appVersion = appVersion;
        QVERIFY(env->openEditor(edited));
        QCOMPARE(page()->passwordArea()->showsRegenerate(), offered);
    }

    void passwordReachesTheClipboardEvenWhenTheEditorClosedMeanwhile() {
        acceptPassword("7", 300);
        QVERIFY(env->openEditor(mobileUser()));
        QVERIFY(settled());
        page()->passwordArea()->regenerateButton()->click();
        QTest::keyClick(focused(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!env->page, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), kPassword, 5000);
    }

    void coolDownStopsWithTheEditor() {
        acceptPassword("7");
        TimerModel::setTickInterval(std::chrono::milliseconds(50));
        QVERIFY(env->openEditor(mobileUser()));
        page()->passwordArea()->regenerateButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page()->controller()->activeCoolDown(QStringLiteral("7")), 5000);
        QPointer<TimerModel> timer = page()->controller()->activeCoolDown(QStringLiteral("7"));
        QVERIFY(timer->isTicking());
        AppDialogs::close(page());
        QTRY_VERIFY_WITH_TIMEOUT(!timer, 2000);
    }

    void generatedPasswordNeverReachesTheLog() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.*=true"));
        captured().clear();
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        acceptPassword("7");
        QVERIFY(env->openEditor(mobileUser()));
        page()->passwordArea()->regenerateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), kPassword, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(page()->controller()->activeCoolDown(QStringLiteral("7")), 2000);
        qInstallMessageHandler(previous);
        // The exchange itself was logged, so the search below looked at something.
        QVERIFY2(captured().filter(QStringLiteral("/update/7")).size() >= 2, qPrintable(captured().join(u'\n')));
        QVERIFY2(captured().filter(kPassword).isEmpty(), qPrintable(captured().filter(kPassword).join(u'\n')));
        QVERIFY(captured().filter(kPassword.left(6)).isEmpty());
    }

    void opensOnTheNameAndTabWalksInReadingOrder() {
        QVERIFY(env->openEditor(mobileUser()));
        QVERIFY(settled());
        const QList<QWidget*> expected{page()->emailButton(), page()->roleChooser(), page()->applyButton(),
                                       page()->avatar()->cameraButton(), page()->deleteButton(),
                                       page()->passwordArea()->regenerateButton(), page()->nameButton()};
        for (QWidget* next : expected) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), next);
        }
        // An open chooser's roles come right after it.
        page()->roleChooser()->setFocus();
        QTest::keyClick(focused(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(page()->roleChooser()->childButtons().first()->isVisible(), 2000);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), static_cast<QWidget*>(page()->roleChooser()->childButtons().first()));
    }

    void enterConfirmsTheFieldAndNeverApplies_data() {
        QTest::addColumn<bool>("email");
        QTest::newRow("name") << false;
        QTest::newRow("e-mail") << true;
    }
    void enterConfirmsTheFieldAndNeverApplies() {
        QFETCH(bool, email);
        QVERIFY(env->openEditor(mobileUser()));
        QVERIFY(settled());
        EditFieldButtonWidget* button = email ? page()->emailButton() : page()->nameButton();
        TextInputWidget* field = email ? page()->emailField() : page()->nameField();
        const Observable<bool>& editing =
            email ? page()->controller()->isEditingEmail : page()->controller()->isEditingName;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(editing.get());
        QVERIFY(button->isEditing());
        QVERIFY(!field->isReadOnly());
        QCOMPARE(focused(), static_cast<QWidget*>(field->lineEdit()));
        QTest::keyClicks(focused(), QStringLiteral("x"));
        QTest::keyClick(focused(), Qt::Key_Return);

        QVERIFY(!editing.get());
        QVERIFY(field->isReadOnly());
        QVERIFY(!button->isEditing());
        QVERIFY(page()->controller()->hasChanges.get());
        QVERIFY(env->isEditorOpen());
        QCoreApplication::processEvents();
        QCOMPARE(env->changeRequests(), 0);
    }

    void escapeEndsTheEditThenCloses() {
        QVERIFY(env->openEditor(mobileUser()));
        QVERIFY(settled());
        page()->nameButton()->click();
        QTest::keyClicks(focused(), QStringLiteral("zz"));
        QCOMPARE(page()->nameField()->text(), QStringLiteral("ivozz"));
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(env->isEditorOpen());
        QVERIFY(!page()->controller()->isEditingName.get());
        QCOMPARE(page()->nameField()->text(), QStringLiteral("ivo"));
        QVERIFY(!page()->controller()->hasChanges.get());
        QTest::keyClick(focused(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 2000);
        QCOMPARE(env->changeRequests(), 0);
    }

    void layoutFollowsTheState() {
        QVERIFY(env->openEditor(desktopUser()));
        QCOMPARE(page()->size(), AppDialogs::wrappedContentSize);
        QCOMPARE(page()->nameField()->size(), QSize(347, 56));
        QCOMPARE(page()->emailField()->size(), QSize(347, 56));
        QCOMPARE(page()->roleChooser()->width(), 347);
        QCOMPARE(page()->applyButton()->width(), 347);
        QCOMPARE(page()->nameField()->currentFill(), QColor::fromRgba(0xFFF6F6F6));
        QCOMPARE(page()->deleteButton()->color(), QColor::fromRgba(0xFFFF0000));
        QCOMPARE(page()->roleChooser()->title(), translate("admin"));
        QCOMPARE(page()->headings().first()->text(), translate("employee_name").toUpper());
        // The columns stand 39 apart.
        const QRect left = page()->leftPart()->geometry();
        const QRect right = page()->nameField()->geometry().translated(page()->nameField()->parentWidget()->mapTo(page(), QPoint()));
        QCOMPARE(right.left() - left.right() - 1, EditUserPage::columnGap);

        // Grey without changes, black with them; the border shows the edit mode.
        QCOMPARE(page()->applyButton()->color(), QColor::fromRgba(0xFF656565));
        QVERIFY(!page()->nameField()->currentBorder());
        page()->nameButton()->click();
        QCOMPARE(page()->nameField()->currentBorder(), std::optional(TextInputWidget::Border{Qt::black, 2}));
        QTest::keyClicks(page()->nameField()->lineEdit(), QStringLiteral("na"));
        QCOMPARE(page()->applyButton()->color(), QColor(Qt::black));

        // The opened chooser lies over "apply_changes" without moving it.
        const QPoint applyAt = page()->applyButton()->mapTo(page(), QPoint());
        page()->roleChooser()->setFocus();
        QTest::keyClick(page()->roleChooser(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(page()->roleChooser()->panelHeight(), page()->roleChooser()->panelTargetHeight(), 2000);
        QCOMPARE(page()->applyButton()->mapTo(page(), QPoint()), applyAt);
        const QRect chooser(page()->roleChooser()->mapTo(page(), QPoint()), page()->roleChooser()->size());
        QVERIFY(chooser.bottom() < page()->height());
        // The password area: 60 from the left, 82 from the bottom.
        QCOMPARE(page()->passwordArea()->x(), 60);
        QCOMPARE(page()->passwordArea()->geometry().bottom() + 1, page()->height() - 82);
    }

    void everyTextRetranslatesInPlace() {
        acceptPassword("7");
        TimerModel::setTickInterval(std::chrono::hours(1));
        QVERIFY(env->openEditor(mobileUser()));
        page()->nameButton()->click();
        QTest::keyClicks(page()->nameField()->lineEdit(), QStringLiteral("x"));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "de");
        QCOMPARE(page()->nameField()->text(), QStringLiteral("ivox"));
        QVERIFY(page()->controller()->isEditingName.get());
        QCOMPARE(page()->roleChooser()->title(), translate("user"));
        QCOMPARE(page()->roleChooser()->childButtons().first()->text(), translate("supervisor"));

        // The cooldown text follows the language at once, not with its next tick.
        page()->passwordArea()->regenerateButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page()->passwordArea()->showsCoolDown(), 5000);
        const QString german = page()->passwordArea()->coolDownLabel()->text();
        QCOMPARE(german, QStringLiteral("2 ") + translate("minutes") + QStringLiteral(" 0 ") + translate("second"));
        Localization::instance().setLanguage(QStringLiteral("hr"));
        const QString croatian = page()->passwordArea()->coolDownLabel()->text();
        QVERIFY(croatian != german);
        QCOMPARE(croatian, QStringLiteral("2 ") + translate("minutes") + QStringLiteral(" 0 ") + translate("second"));

        // The delete question too, while it is open.
        page()->deleteButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page()->deleteConfirmation(), 2000);
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), "en");
        QCOMPARE(page()->deleteConfirmation()->questionLabel()->text(), translate("are_you_sure_user"));
    }
};

QTEST_MAIN(TestEditUserPage)
#include "tst_edit_user_page.moc"
