#include "support/app_test_world.h"
#include "core/app_identity.h"
#include "core/settings_keys.h"
#include "data/constants/api_constants.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/auth/auth_background_widget.h"
#include "presentation/views/auth/auth_page.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/edit_hostname_dialog.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/auth/register_page.h"
#include "presentation/views/auth/register_success_page.h"
#include "presentation/views/auth/switcher_widget.h"
#include "support/retranslation_check.h"

#include <QLineEdit>
#include <QPushButton>

using app_test::World;

class TestAuthPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    // Not owned here: the window is its Qt parent. Null until openPage() has run.
    AuthPage* page = nullptr;

    // Creates the page as a child of the window and fills it, then waits for exposure so that
    // later clicks and geometry checks meet a laid-out page. Settings and app flags the page
    // should pick up on opening must be set before this call.
    void openPage() {
        page = new AuthPage;
        page->setParent(env->window.get());
        page->setGeometry(env->window->rect());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(env->window.get()));
    }
    // Asks the page for its switcher at each call instead of keeping a pointer, as the page has
    // none in the success view. The click goes to the centre of the sign-up label, which must not
    // be covered by the pill.
    void tapSignUp() {
        SwitcherWidget* switcher = page->switcher();
        QTest::mouseClick(switcher, Qt::LeftButton, {}, switcher->signUpLabelRect().center());
    }
    // Looks only at the last dialog in the list. The result is null both when no dialog is open
    // and when that dialog holds other content, so a null result also serves as the sign that the
    // dialog has closed.
    EditHostnameDialog* hostnameDialog() {
        const auto dialogs = AppDialogs::openDialogs();
        return dialogs.isEmpty() ? nullptr : qobject_cast<EditHostnameDialog*>(dialogs.last()->content());
    }

private Q_SLOTS:
    void init() { env = std::make_unique<World>(); }
    void cleanup() {
        page = nullptr;
        env.reset();
        AppIdentity::reset();
    }

    void opensOnTheLoginFormInThePanel() {
        openPage();
        QVERIFY(page->loginPage());
        QVERIFY(!page->registerPage());
        QVERIFY(page->switcher());
        QCOMPARE(page->background()->panelRect(), QRect(515, 0, 450, 665));
        // Everything of the form lies on the panel.
        const QRect form(page->loginPage()->mapTo(page, QPoint(0, 0)), page->loginPage()->size());
        // A widget's own position is relative to its parent, so the form's corner was mapped to
        // page coordinates before being compared with the panel.
        QVERIFY(page->background()->panelRect().contains(form));
        QCOMPARE(page->switcher()->size(), QSize(272, 46));
    }

    void switcherChoosesTheFormAndTheModeIsKept() {
        openPage();
        tapSignUp();
        QVERIFY(env->app->isRegisterMode);
        QVERIFY(page->registerPage());
        // The two forms exclude each other: choosing one makes the accessor of the other return
        // null.
        QVERIFY(!page->loginPage());
        QTest::mouseClick(page->switcher(), Qt::LeftButton, {}, page->switcher()->loginLabelRect().center());
        QVERIFY(!env->app->isRegisterMode);
        QVERIFY(page->loginPage());

        // Reopened in registration mode: the registration form under a switcher in the login position.
        env->app->isRegisterMode = true;
        // The mode lives in the app controller, not in the page, so it survives this deletion and
        // decides which form the next page opens with.
        delete page;
        openPage();
        QVERIFY(page->registerPage());
        QVERIFY(!page->switcher()->isSignUp());
    }

    void registrationShowsTheSuccessViewWithTheTypedName() {
        env->network().addReply(
            "POST", "/v1/auth/register",
            CannedReply::json(201, {{"user", app_test::userJson("9", "Nika Horvat", "USER")}}));
        openPage();
        tapSignUp();
        RegisterPage* form = page->registerPage();
        QTest::keyClicks(form->usernameField()->input()->lineEdit(), QStringLiteral("Nika Horvat"));
        QTest::keyClicks(form->passwordField()->input()->lineEdit(), QStringLiteral("pw"));
        QTest::keyClicks(form->repeatPasswordField()->input()->lineEdit(), QStringLiteral("pw"));
        form->onRegisterButtonPress();
        QTRY_VERIFY_WITH_TIMEOUT(page->successPage(), 5000);
        QCOMPARE(page->registeredUsername(), QStringLiteral("Nika Horvat"));
        QCOMPARE(page->successPage()->usernameLabel()->text(), QStringLiteral("Nika Horvat"));
        QVERIFY(!page->switcher());

        // "ok" goes back to the login form and resets both flags.
        QTest::mouseClick(page->successPage()->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->loginPage(), 2000);
        QVERIFY(!env->app->registrationSucceeded.get());
        QVERIFY(!env->app->isRegisterMode);
        QVERIFY(!page->switcher()->isSignUp());
    }

    void everyFormRetranslatesInPlace_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("login") << "login";
        QTest::newRow("login with error") << "login error";
        QTest::newRow("registration") << "register";
        QTest::newRow("success view") << "success";
    }
    void everyFormRetranslatesInPlace() {
        QFETCH(QString, state);
        env->network().addReply("POST", "/v1/auth/login", app_test::refusal(401, "invalid_credentials"));
        env->network().addReply("POST", "/v1/auth/register",
                                CannedReply::json(201, {{"user", app_test::userJson("9", "Nika", "USER")}}));
        openPage();
        if (state == QLatin1String("login error")) {
            QTest::keyClicks(page->loginPage()->usernameField()->input()->lineEdit(), QStringLiteral("ana"));
            QTest::keyClicks(page->loginPage()->passwordField()->input()->lineEdit(), QStringLiteral("pw"));
            page->loginPage()->onLoginPress();
            QTRY_VERIFY_WITH_TIMEOUT(!page->loginPage()->errorText().isEmpty(), 5000);
        } else if (state != QLatin1String("login")) {
            tapSignUp();
            if (state == QLatin1String("success")) {
                RegisterPage* form = page->registerPage();
                QTest::keyClicks(form->usernameField()->input()->lineEdit(), QStringLiteral("Nika"));
                QTest::keyClicks(form->passwordField()->input()->lineEdit(), QStringLiteral("pw"));
                QTest::keyClicks(form->repeatPasswordField()->input()->lineEdit(), QStringLiteral("pw"));
                form->onRegisterButtonPress();
                QTRY_VERIFY_WITH_TIMEOUT(page->successPage(), 5000);
            }
        }
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), QStringLiteral("de"));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), QStringLiteral("hr"));
        ZELMO_VERIFY_RETRANSLATED(env->window.get(), QStringLiteral("en"));
    }

    void registrationFinishingAfterTheFormWasLeftStillCounts() {
        env->network().addReply(
            "POST", "/v1/auth/register",
            CannedReply::json(201, {{"user", app_test::userJson("9", "Nika Horvat", "USER")}}).delayed(150));
        openPage();
        tapSignUp();
        RegisterPage* form = page->registerPage();
        QTest::keyClicks(form->usernameField()->input()->lineEdit(), QStringLiteral("Nika Horvat"));
        QTest::keyClicks(form->passwordField()->input()->lineEdit(), QStringLiteral("pw"));
        QTest::keyClicks(form->repeatPasswordField()->input()->lineEdit(), QStringLiteral("pw"));
        form->onRegisterButtonPress();
        // Back to the login form while the request is under way.
        QTest::mouseClick(page->switcher(), Qt::LeftButton, {}, page->switcher()->loginLabelRect().center());
        QVERIFY(page->loginPage());
        QTRY_VERIFY_WITH_TIMEOUT(page->successPage(), 5000);
        QCOMPARE(page->successPage()->usernameLabel()->text(), QStringLiteral("Nika Horvat"));
        QCOMPARE(env->settings().getBool(SettingsKeys::registerCoolDownValue), std::optional<bool>(true));
        QVERIFY(env->settings().getString(SettingsKeys::registerDateTime));
    }

    void storedHostnameAppliesWhenThePageOpens() {
        // Stored before the page exists, since opening it is what copies the setting into the API
        // constants.
        env->settings().setString(SettingsKeys::hostname, QStringLiteral("http://stored.test:9"));
        openPage();
        QCOMPARE(apiConstants().customHostname(), QStringLiteral("http://stored.test:9"));
    }

    void editHostnameDialogDropsOnlyTheTrailingVersion_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "http://10.0.0.1:7799/v1"
                               << "http://10.0.0.1:7799";
        QTest::newRow("v1 in the host") << "http://v1.files.test/v1"
                                        << "http://v1.files.test";
        QTest::newRow("v1 in the path") << "http://files.test/v1-mirror/v1"
                                        << "http://files.test/v1-mirror";
        QTest::newRow("no version") << "http://files.test"
                                    << "http://files.test";
    }
    void editHostnameDialogDropsOnlyTheTrailingVersion() {
        QFETCH(QString, base);
        QFETCH(QString, shown);
        QCOMPARE(EditHostnameDialog::withoutVersion(base), shown);
    }

    // What a build's channel decides on this page: only the release channel hides the button
    // that changes the server address.
    void onlyTheTestChannelOffersTheServerAddress_data() {
        QTest::addColumn<bool>("isRelease");
        QTest::newRow("test channel") << false;
        QTest::newRow("release channel") << true;
    }
    void onlyTheTestChannelOffersTheServerAddress() {
        QFETCH(bool, isRelease);
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.4.1"), isRelease ? AppIdentity::Channel::release
                                                                               : AppIdentity::Channel::test));
        openPage();
        QCOMPARE(page->hostnameButton() == nullptr, isRelease);
    }

    void editHostnameDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << "http://192.168.1.20:7799" << true;
        QTest::newRow("save empty") << "" << true;
        QTest::newRow("cancel") << "http://other:1" << false;
    }
    void editHostnameDialog() {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.4.1"), AppIdentity::Channel::test));
        openPage();
        QVERIFY(page->hostnameButton());
        QCOMPARE(page->hostnameButton()->pos(), QPoint(20, 20));
        QTest::mouseClick(page->hostnameButton(), Qt::LeftButton, {},
                          page->hostnameButton()->rect().center());
        EditHostnameDialog* dialog = hostnameDialog();
        QVERIFY(dialog);
        // The versioned base without "/v1".
        QCOMPARE(dialog->hostnameField()->text(), NetworkTestbed::localServer);

        QLineEdit* field = dialog->hostnameField()->lineEdit();
        field->clear();
        QTest::keyClicks(field, typed);
        QTest::mouseClick(save ? dialog->saveButton() : dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!hostnameDialog(), 2000);
        if (save) {
            QCOMPARE(env->settings().getString(SettingsKeys::hostname), std::optional<QString>(typed));
            QCOMPARE(apiConstants().customHostname(), typed);
        } else {
            QVERIFY(!env->settings().getString(SettingsKeys::hostname));
            QVERIFY(apiConstants().customHostname() != typed);
        }
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestAuthPage)
#include "tst_auth_page.moc"
