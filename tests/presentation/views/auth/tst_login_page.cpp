#include "support/app_test_world.h"
#include "core/settings_keys.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/auth/auth_submit_button.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/closing_animated_line.h"
#include "presentation/views/auth/eye_widget.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/auth/starting_animated_line.h"

#include <QLineEdit>

using app_test::World;

namespace {
// Key events have to go to the inner line edit, which sits two levels below the field widget.
QLineEdit* editorOf(AuthTextField* field) {
    return field->input()->lineEdit();
}
} // namespace

class TestLoginPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    LoginPage* page = nullptr;

    void fill(const QString& username, const QString& password) {
        QTest::keyClicks(editorOf(page->usernameField()), username);
        QTest::keyClicks(editorOf(page->passwordField()), password);
    }
    void openPage() {
        page = new LoginPage;
        QVERIFY(env->place(page));
    }
    void refuseSignIn() {
        env->network().addReply("POST", "/v1/auth/login", app_test::refusal(401, "invalid_credentials"));
    }

private Q_SLOTS:
    void init() { env = std::make_unique<World>(); }
    void cleanup() {
        page = nullptr;
        env.reset();
    }

    void tabGoesFromNameToPasswordToButton() {
        openPage();
        editorOf(page->usernameField())->setFocus();
        // The Tab keys below go to whichever widget has the focus, so the test waits until the
        // name editor really has it.
        QTRY_VERIFY_WITH_TIMEOUT(editorOf(page->usernameField())->hasFocus(), 2000);
        QVERIFY(!page->isLoginButtonHighlighted());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(editorOf(page->passwordField())->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(page->loginButton()->hasFocus());
        // Focus on the button highlights it: black with white text, no border.
        QVERIFY(page->isLoginButtonHighlighted());
        QCOMPARE(page->loginButton()->color(), QColor(Qt::black));
        QCOMPARE(page->loginButton()->textColor(), QColor(Qt::white));
        QVERIFY(!page->loginButton()->hasBorder());
        // Going back from the button to the password field takes the highlight away, which shows
        // that it follows the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(!page->isLoginButtonHighlighted());
        QCOMPARE(page->loginButton()->color(), QColor::fromRgba(0xFFF3C644));
        QVERIFY(page->loginButton()->hasBorder());
    }

    // The last column says whether Enter should send. It is true only in the two rows with both
    // fields filled, whichever field the key is pressed in.
    void enterSignsInOnlyWithBothFieldsFilled_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("inPasswordField");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("both empty") << ""
                                    << "" << false << false;
        QTest::newRow("name only, Enter in name") << "ana"
                                                  << "" << false << false;
        QTest::newRow("password only, Enter in password") << ""
                                                          << "pw" << true << false;
        QTest::newRow("both, Enter in name") << "ana"
                                             << "pw" << false << true;
        QTest::newRow("both, Enter in password") << "ana"
                                                 << "pw" << true << true;
    }
    void enterSignsInOnlyWithBothFieldsFilled() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, inPasswordField);
        QFETCH(bool, signsIn);
        refuseSignIn();
        openPage();
        fill(username, password);
        QTest::keyClick(editorOf(inPasswordField ? page->passwordField() : page->usernameField()),
                        Qt::Key_Return);
        // A press starts loading at once.
        QCOMPARE(page->isLoading(), signsIn);
        if (signsIn) {
            // Waits first for the request to be counted and then for loading to end, so that the
            // final count is read after the attempt is over.
            QTRY_COMPARE_WITH_TIMEOUT(env->requestsTo("/v1/auth/login"), 1, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        }
        // Rows that must not sign in expect no request, although a refusal was queued for them as
        // well.
        QCOMPARE(env->requestsTo("/v1/auth/login"), signsIn ? 1 : 0);
    }

    void eyeShowsAndHidesThePassword() {
        openPage();
        AuthTextField* password = page->passwordField();
        QVERIFY(!password->eye()); // nothing to show yet
        QTest::keyClicks(editorOf(password), QStringLiteral("secret"));
        // The eye appears with the first typed character. The same eye is clicked twice below, so
        // it has to survive the change of echo mode while only its line is replaced.
        EyeWidget* eye = password->eye();
        QVERIFY(eye);
        QCOMPARE(editorOf(password)->echoMode(), QLineEdit::Password);
        // A closing line goes with a hidden password and a starting line with a visible one.
        QVERIFY(qobject_cast<ClosingAnimatedLine*>(eye->line()));

        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(page->isPasswordVisible());
        QVERIFY(eye->showsPassword());
        QCOMPARE(editorOf(password)->echoMode(), QLineEdit::Normal);
        QVERIFY(qobject_cast<StartingAnimatedLine*>(eye->line()));

        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!page->isPasswordVisible());
        QCOMPARE(editorOf(password)->echoMode(), QLineEdit::Password);
        QVERIFY(qobject_cast<ClosingAnimatedLine*>(eye->line()));
    }

    void emptyingThePasswordHidesItAgain() {
        openPage();
        AuthTextField* password = page->passwordField();
        QTest::keyClicks(editorOf(password), QStringLiteral("pw"));
        QTest::mouseClick(password->eye(), Qt::LeftButton);
        QVERIFY(page->isPasswordVisible());

        // Clearing removes the eye and also resets visibility. Without that reset, the next
        // password would be typed in plain view.
        editorOf(password)->clear();
        QVERIFY(!page->isPasswordVisible());
        QVERIFY(!password->eye());
        QCOMPARE(editorOf(password)->echoMode(), QLineEdit::Password);

        // Typed again: a fresh eye that agrees with the hidden field.
        QTest::keyClicks(editorOf(password), QStringLiteral("x"));
        QVERIFY(password->eye());
        QVERIFY(!password->eye()->showsPassword());
        QCOMPARE(editorOf(password)->echoMode(), QLineEdit::Password);
    }

    void fieldsAreGreyWhileEmpty() {
        openPage();
        TextInputWidget* name = page->usernameField()->input();
        QCOMPARE(name->currentFill(), TextInputWidget::greyFill);
        QTest::keyClicks(name->lineEdit(), QStringLiteral("a"));
        QCOMPARE(name->currentFill(), QColor(Qt::white));
    }

    void failureIsShownCountedAndClearedByTyping() {
        refuseSignIn();
        openPage();
        fill(QStringLiteral("ana"), QStringLiteral("bad"));
        page->onLoginPress();
        // Fetched by its translation key, so the test doesn't depend on the wording.
        const QString message = translate("apiError_invalid_credentials");
        QTRY_COMPARE_WITH_TIMEOUT(page->errorText(), message, 5000);
        QCOMPARE(page->errorLabel()->text(), message);
        QCOMPARE(env->warningText(), message);
        // The first failure creates the counter with 1.
        QCOMPARE(env->settings().getInt(SettingsKeys::loginCounter), std::optional<int>(1));
        // A refusal doesn't tell which field was wrong, so both are marked.
        QVERIFY(page->usernameField()->hasError());
        QVERIFY(page->passwordField()->hasError());
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);

        // Typing in the name keeps the message; typing in the password clears it.
        QTest::keyClicks(editorOf(page->usernameField()), QStringLiteral("x"));
        QCOMPARE(page->errorText(), message);
        QTest::keyClicks(editorOf(page->passwordField()), QStringLiteral("x"));
        QCOMPARE(page->errorText(), QString());
        QVERIFY(!page->passwordField()->hasError());
    }

    void successAfterFailuresResetsTheCount() {
        env->settings().setInt(SettingsKeys::loginCounter, 2);
        env->network().addReply("POST", "/v1/auth/login",
                                CannedReply::json(200, {{"access_token", app_test::token.toStdString()}}));
        env->network().addReply("GET", "/v1/user/profile",
                                CannedReply::json(200, app_test::userJson("1", "ana", "ADMIN")));
        openPage();
        fill(QStringLiteral("ana"), QStringLiteral("good"));
        page->onLoginPress();
        QTRY_VERIFY_WITH_TIMEOUT(!env->settings().getInt(SettingsKeys::loginCounter), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(env->auth->currentUser.get().has_value(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(env->warningText(), QString()); // an administrator is welcome
    }

    void signInOfAPlainUserIsTurnedAway() {
        env->network().addReply("POST", "/v1/auth/login",
                                CannedReply::json(200, {{"access_token", app_test::token.toStdString()}}));
        env->network().addReply("GET", "/v1/user/profile",
                                CannedReply::json(200, app_test::userJson("9", "ivo", "USER")));
        openPage();
        fill(QStringLiteral("ivo"), QStringLiteral("good"));
        page->onLoginPress();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("user_not_allowed"), 5000);
        QVERIFY(!page->isLoading());
    }

    // Presses while a sign-in is on its way neither send nor count: only the reply does.
    void pressesDuringASignInDoNothing() {
        env->network().addReply("POST", "/v1/auth/login",
                                app_test::refusal(401, "invalid_credentials").delayed(100));
        openPage();
        fill(QStringLiteral("ana"), QStringLiteral("bad"));
        for (int press = 0; press < 5; ++press) {
            page->onLoginPress();
            QTest::keyClick(page->passwordField()->input()->lineEdit(), Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(env->requestsTo("/v1/auth/login"), 1);
        QCOMPARE(env->settings().getInt(SettingsKeys::loginCounter), std::optional<int>(1));
    }

    // The role is judged by the profile the sign-in fetched, however long it takes.
    void aSlowProfileOfAPlainUserIsStillTurnedAway() {
        env->network().addReply("POST", "/v1/auth/login",
                                CannedReply::json(200, {{"access_token", app_test::token.toStdString()}}));
        env->network().addReply("GET", "/v1/user/profile",
                                CannedReply::json(200, app_test::userJson("9", "ivo", "USER")).delayed(1500));
        openPage();
        fill(QStringLiteral("ivo"), QStringLiteral("good"));
        page->onLoginPress();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("user_not_allowed"), 5000);
        QVERIFY(!page->isLoading());
    }

    // After three failures the next press sends nothing and starts the countdown, which
    // goes from 60 to 0 seconds and ends, removing both keys, once more than 60 have passed.
    void coolDownCountsDown_data() {
        // The seconds left are 60 minus the whole seconds passed. With 1999 ms passed, 1 whole
        // second counts and 59 are shown. At 60000 ms the text still reads 0, and only at 61000 ms
        // is it gone. Both 1 and 0 use the singular "second".
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("expected"); // empty: no text any more
        QTest::newRow("at the start") << 0 << "Try again in 60 seconds";
        QTest::newRow("after a second") << 1000 << "Try again in 59 seconds";
        QTest::newRow("fraction dropped") << 1999 << "Try again in 59 seconds";
        QTest::newRow("two left") << 58000 << "Try again in 2 seconds";
        QTest::newRow("one left") << 59000 << "Try again in 1 second";
        QTest::newRow("none left") << 60000 << "Try again in 0 second";
        QTest::newRow("over") << 61000 << "";
    }
    void coolDownCountsDown() {
        QFETCH(int, elapsedMs);
        QFETCH(QString, expected);
        // Three stored failures stand for three refused sign-ins, so a single press is enough to
        // start the countdown.
        env->settings().setInt(SettingsKeys::loginCounter, 3);
        openPage();
        fill(QStringLiteral("ana"), QStringLiteral("pw"));
        page->onLoginPress();
        QVERIFY(!page->isLoading());
        // The stored start is the environment's current time, written to the millisecond and
        // without a time zone.
        QCOMPARE(env->settings().getString(SettingsKeys::dateTime),
                 std::optional<QString>(QStringLiteral("2024-03-05T14:07:00.000")));
        QTRY_VERIFY_WITH_TIMEOUT(page->coolDownText().has_value(), 2000);

        // Moves the clock instead of waiting. The running countdown reads the new time at its next
        // update, so two real seconds are enough for each row.
        env->now = env->now.addMSecs(elapsedMs);
        if (expected.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!page->coolDownText().has_value(), 2000);
            QVERIFY(!env->settings().getInt(SettingsKeys::loginCounter));
            QVERIFY(!env->settings().getString(SettingsKeys::dateTime));
            QVERIFY(page->coolDownLabel()->isHidden());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(page->coolDownText(), std::optional<QString>(expected), 2000);
            QCOMPARE(page->coolDownLabel()->text(), expected);
            // While the countdown runs, even at 0 seconds, the counter stays at 3. It goes away
            // together with the start time.
            QCOMPARE(env->settings().getInt(SettingsKeys::loginCounter), std::optional<int>(3));
        }
        QCOMPARE(env->requestsTo("/v1/auth/login"), 0);
    }

    void pressesDuringTheCoolDownDoNothing() {
        env->settings().setInt(SettingsKeys::loginCounter, 3);
        openPage();
        fill(QStringLiteral("ana"), QStringLiteral("pw"));
        page->onLoginPress();
        QTRY_VERIFY_WITH_TIMEOUT(page->coolDownText().has_value(), 2000);
        const auto start = env->settings().getString(SettingsKeys::dateTime);
        // Ten seconds later a restarted cooldown would store 14:07:10, so an unchanged value
        // proves that the press was ignored.
        env->now = env->now.addSecs(10);
        page->onLoginPress();
        QCOMPARE(env->settings().getString(SettingsKeys::dateTime), start); // not restarted
        QCOMPARE(env->requestsTo("/v1/auth/login"), 0);
    }

    // A cooldown begun before a restart continues from its stored start.
    void coolDownSurvivesARestart() {
        env->settings().setInt(SettingsKeys::loginCounter, 3);
        // The start lies 30 seconds before the environment's 14:07:00, so 60 - 30 = 30 seconds are
        // left as soon as the form opens, without any press.
        env->settings().setString(SettingsKeys::dateTime, QStringLiteral("2024-03-05T14:06:30.000"));
        openPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->coolDownText(),
                                  std::optional<QString>(QStringLiteral("Try again in 30 seconds")), 2000);
        fill(QStringLiteral("ana"), QStringLiteral("pw"));
        page->onLoginPress();
        QCOMPARE(env->requestsTo("/v1/auth/login"), 0);
        // Pressing during the continued cooldown must not move its start, or each restart and
        // press would lengthen the wait.
        QCOMPARE(env->settings().getString(SettingsKeys::dateTime),
                 std::optional<QString>(QStringLiteral("2024-03-05T14:06:30.000")));
    }

    // The countdown outlives the form: closed, it still removes the keys when the time is up.
    void coolDownEndsAfterTheFormClosed() {
        env->settings().setInt(SettingsKeys::loginCounter, 3);
        openPage();
        page->onLoginPress();
        // Deleted by hand while the countdown is running. The pointer is cleared so that nothing
        // reaches the dead form later.
        delete page;
        page = nullptr;
        // One second past the 60, since at exactly 60 the countdown still shows 0 and has not
        // ended.
        env->now = env->now.addSecs(61);
        QTRY_VERIFY_WITH_TIMEOUT(!env->settings().getString(SettingsKeys::dateTime), 2000);
        QVERIFY(!env->settings().getInt(SettingsKeys::loginCounter));
    }

    void unreadableStoredStartIsReplacedByTheNextPress() {
        env->settings().setInt(SettingsKeys::loginCounter, 3);
        env->settings().setString(SettingsKeys::dateTime, QStringLiteral("not a time"));
        openPage();
        // A start that can't be read as a time gives no countdown, although three failures are
        // stored.
        QVERIFY(!page->coolDownText());
        // Both fields are empty here: with three failures counted, a press starts the cooldown
        // whatever the fields hold, and the new start overwrites the unreadable one.
        page->onLoginPress();
        QCOMPARE(env->settings().getString(SettingsKeys::dateTime),
                 std::optional<QString>(QStringLiteral("2024-03-05T14:07:00.000")));
        QTRY_VERIFY_WITH_TIMEOUT(page->coolDownText().has_value(), 2000);
    }
};

// Runs each private slot as a test, with init() before and cleanup() after every data row. The
// _data slots only supply the rows.
QTEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
