#include "support/app_test_world.h"
#include "core/settings_keys.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/auth/auth_submit_button.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/eye_widget.h"
#include "presentation/views/auth/register_controller.h"
#include "presentation/views/auth/register_page.h"
#include "support/json_compare.h"

#include <QLineEdit>
#include <QRegularExpression>

using app_test::World;

namespace {
QLineEdit* editorOf(AuthTextField* field) {
    return field->input()->lineEdit();
}
} // namespace

class TestRegisterPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    // Not an owner: openPage() places the page in the environment, and cleanup() merely clears the
    // pointer.
    RegisterPage* page = nullptr;
    // Names handed to the page's callback, in order. Being a list, it also shows a second report,
    // which a flag would swallow.
    QStringList registered;

    void openPage() {
        page = new RegisterPage([this](const QString& name) { registered << name; });
        QVERIFY(env->place(page));
    }
    void fill(const QString& username, const QString& password, const QString& repeat) {
        QTest::keyClicks(editorOf(page->usernameField()), username);
        QTest::keyClicks(editorOf(page->passwordField()), password);
        QTest::keyClicks(editorOf(page->repeatPasswordField()), repeat);
    }
    void acceptRegistration() {
        env->network().addReply("POST", "/v1/auth/register",
                                CannedReply::json(201, {{"user", app_test::userJson("9", "nika", "USER")}}));
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        registered.clear();
    }
    void cleanup() {
        page = nullptr;
        env.reset();
    }

    void controllerLivesWithTheForm() {
        openPage();
        QCOMPARE(ControllerRegistry::instance().find<RegisterController>(), page->controller());
        // Deleted by hand while the environment still lives, so the registry can be asked
        // afterwards. The pointer must be cleared at once, as it would otherwise dangle.
        delete page;
        page = nullptr;
        QVERIFY(!ControllerRegistry::instance().find<RegisterController>());
    }

    void tabVisitsTheThreeFieldsThenTheButton() {
        openPage();
        editorOf(page->usernameField())->setFocus();
        // The window system may grant focus to a new window late, hence the wait. The Tab moves
        // that follow happen inside the key event and are checked directly.
        QTRY_VERIFY_WITH_TIMEOUT(editorOf(page->usernameField())->hasFocus(), 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(editorOf(page->passwordField())->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(editorOf(page->repeatPasswordField())->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(page->registerButton()->hasFocus());
        QVERIFY(page->isRegisterButtonHighlighted());
    }

    void mismatchSendsNothingUntilTyped_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("different") << "secret1"
                                   << "secret2";
        // Pins that the comparison respects case: "Secret" and "secret" count as a mismatch.
        QTest::newRow("different case") << "Secret"
                                        << "secret";
    }
    void mismatchSendsNothingUntilTyped() {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        acceptRegistration();
        openPage();
        fill(QStringLiteral("nika"), password, repeat);
        QTest::keyClick(editorOf(page->repeatPasswordField()), Qt::Key_Return);
        QVERIFY(!page->controller()->passwordsMatch);
        QCOMPARE(page->messageLabel()->text(), translate("passwords_do_not_match") + QLatin1Char(':'));
        QVERIFY(page->repeatPasswordField()->hasError());
        QVERIFY(!page->controller()->isLoading.get());
        QCOMPARE(env->requestsTo("/v1/auth/register"), 0);

        // Typing in any field withdraws the complaint, here even in the user name. The passwords
        // still differ at this point, for example "secret1" and "secret2", so passwordsMatch means
        // that no mismatch is being reported, not that the two texts are equal.
        QTest::keyClicks(editorOf(page->usernameField()), QStringLiteral("a"));
        QVERIFY(page->controller()->passwordsMatch);
        QCOMPARE(page->messageLabel()->text(), QString());
        QVERIFY(!page->repeatPasswordField()->hasError());
    }

    void emptyFieldsSendNothing_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        // The passwords agree in this row, so nothing but the empty name can stop the request. In
        // the other two rows the passwords differ as well.
        QTest::newRow("no name") << ""
                                 << "pw"
                                 << "pw";
        QTest::newRow("no password") << "nika"
                                     << ""
                                     << "pw";
        QTest::newRow("no repeat") << "nika"
                                   << "pw"
                                   << "";
    }
    void emptyFieldsSendNothing() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        openPage();
        fill(username, password, repeat);
        // Calls the handler directly, so the refusal has to come from the handler's own path and
        // not just from a button that cannot be pressed.
        page->onRegisterButtonPress();
        QVERIFY(!page->controller()->isLoading.get());
        QCOMPARE(env->requestsTo("/v1/auth/register"), 0);
    }

    void successReportsTheNameAndStartsTheCoolDown() {
        acceptRegistration();
        openPage();
        fill(QStringLiteral("nika"), QStringLiteral("pw"), QStringLiteral("pw"));
        // Return submits from the first field too; the mismatch test does it from the last one.
        QTest::keyClick(editorOf(page->usernameField()), Qt::Key_Return);
        QVERIFY(page->controller()->isLoading.get());
        QTRY_COMPARE_WITH_TIMEOUT(registered, QStringList{QStringLiteral("nika")}, 5000);
        QVERIFY(env->app->registrationSucceeded.get());
        QCOMPARE(env->auth->registeredUser.get()->username, std::optional<QString>(QStringLiteral("nika")));
        QCOMPARE(env->settings().getBool(SettingsKeys::registerCoolDownValue), std::optional<bool>(true));
        // The stored start is the environment's clock written as ISO text with milliseconds.
        // coolDownCountsDown() stores this same text and counts its elapsed seconds from it.
        QCOMPARE(env->settings().getString(SettingsKeys::registerDateTime),
                 std::optional<QString>(QStringLiteral("2024-03-05T14:07:00.000")));
        QVERIFY(!page->controller()->isLoading.get());
        const Json sent = env->network().requestsTo(QStringLiteral("/v1/auth/register")).last().jsonBody();
        // The whole body is compared, so the repeated password must not be sent along.
        QCOMPARE_JSON(sent, (Json{{"username", "nika"}, {"password", "pw"}}));
    }

    void refusalShowsTheMessageAndStartsNoCoolDown() {
        // The message arrives translated; translating it again would look up a text as a key.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("no translation of")));
        env->network().addReply("POST", "/v1/auth/register", app_test::refusal(409, "username_taken"));
        openPage();
        fill(QStringLiteral("nika"), QStringLiteral("pw"), QStringLiteral("pw"));
        page->onRegisterButtonPress();
        QTRY_COMPARE_WITH_TIMEOUT(page->messageLabel()->text(), translate("apiError_username_taken"), 5000);
        QVERIFY(!env->app->registrationSucceeded.get());
        QVERIFY(!env->settings().getBool(SettingsKeys::registerCoolDownValue));
        QVERIFY(!env->settings().getString(SettingsKeys::registerDateTime));
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->isLoading.get(), 5000);
        QVERIFY(registered.isEmpty());
    }

    void aCoolDownFlagWithoutAStartIsDropped_data() {
        QTest::addColumn<QString>("storedStart"); // "<none>": nothing stored
        QTest::newRow("no start") << "<none>";
        QTest::newRow("unreadable start") << "yesterday";
    }
    void aCoolDownFlagWithoutAStartIsDropped() {
        QFETCH(QString, storedStart);
        acceptRegistration();
        env->settings().setBool(SettingsKeys::registerCoolDownValue, true);
        if (storedStart != QLatin1String("<none>"))
            env->settings().setString(SettingsKeys::registerDateTime, storedStart);
        openPage();
        // Checked without waiting: the flag has to be gone when openPage() returns. A flag without
        // a usable start could never run out and would block the form for good.
        QVERIFY(!env->settings().getBool(SettingsKeys::registerCoolDownValue));
        QVERIFY(!page->coolDownText());
        fill(QStringLiteral("nika"), QStringLiteral("pw"), QStringLiteral("pw"));
        page->onRegisterButtonPress();
        QTRY_COMPARE_WITH_TIMEOUT(env->requestsTo("/v1/auth/register"), 1, 5000);
    }

    // A registration ten minutes ago at most blocks the button, also in a new form (as after
    // a restart); the text counts minutes and seconds down and goes with the keys.
    void coolDownCountsDown_data() {
        // The time left is 600 seconds minus the elapsed ones: 479 leaves 121, shown as 2 minutes
        // 1 second. The units are singular for 0 as well as for 1. The limit is inclusive, so at
        // 600 the form still blocks with 0 minute 0 second, and at 601 the cool-down is over.
        QTest::addColumn<int>("elapsedSeconds");
        QTest::addColumn<QString>("expected"); // empty: over
        QTest::newRow("at the start") << 0 << "Try again in 10 minutes 0 second";
        QTest::newRow("one tick later") << 1 << "Try again in 9 minutes 59 seconds";
        QTest::newRow("two minutes") << 479 << "Try again in 2 minutes 1 second";
        QTest::newRow("one minute") << 540 << "Try again in 1 minute 0 second";
        QTest::newRow("last second") << 599 << "Try again in 0 minute 1 second";
        QTest::newRow("time up") << 600 << "Try again in 0 minute 0 second";
        QTest::newRow("over") << 601 << "";
    }
    void coolDownCountsDown() {
        QFETCH(int, elapsedSeconds);
        QFETCH(QString, expected);
        acceptRegistration();
        env->settings().setBool(SettingsKeys::registerCoolDownValue, true);
        env->settings().setString(SettingsKeys::registerDateTime, QStringLiteral("2024-03-05T14:07:00.000"));
        // Moving the clock before the page opens puts the form at any point of the ten minutes
        // without real waiting.
        env->now = env->now.addSecs(elapsedSeconds);
        openPage();
        if (expected.isEmpty()) {
            // The keys may go a moment after the page has opened, so this polls. Once the start is
            // gone, the flag and the text must be gone too.
            QTRY_VERIFY_WITH_TIMEOUT(!env->settings().getString(SettingsKeys::registerDateTime), 2000);
            QVERIFY(!env->settings().getBool(SettingsKeys::registerCoolDownValue));
            QVERIFY(!page->coolDownText());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(page->coolDownText(), std::optional<QString>(expected), 2000);
        QCOMPARE(page->coolDownLabel()->text(), expected);
        // The fields are valid and a reply is queued, which leaves the cool-down as the one reason
        // for sending nothing.
        fill(QStringLiteral("nika"), QStringLiteral("pw"), QStringLiteral("pw"));
        page->onRegisterButtonPress();
        QVERIFY(!page->controller()->isLoading.get());
        QCOMPARE(env->requestsTo("/v1/auth/register"), 0);
    }

    void emptyingAPasswordResetsItsVisibility() {
        openPage();
        // The passwords must be typed before the eyes are clicked: an empty field has no eye, as
        // the last check of this test shows.
        fill(QString(), QStringLiteral("pw"), QStringLiteral("pw"));
        QTest::mouseClick(page->passwordField()->eye(), Qt::LeftButton);
        QTest::mouseClick(page->repeatPasswordField()->eye(), Qt::LeftButton);
        QVERIFY(page->controller()->isPasswordVisible);
        QVERIFY(page->controller()->isRepeatPasswordVisible);
        QVERIFY(page->repeatPasswordField()->isTextVisible());

        editorOf(page->repeatPasswordField())->clear();
        // Each field keeps its own visibility: clearing the repeat hides that one and leaves the
        // first password readable.
        QVERIFY(page->controller()->isPasswordVisible);
        QVERIFY(!page->controller()->isRepeatPasswordVisible);
        QVERIFY(!page->repeatPasswordField()->isTextVisible());
        QVERIFY(!page->repeatPasswordField()->eye());
    }
};

QTEST_MAIN(TestRegisterPage)
#include "tst_register_page.moc"
