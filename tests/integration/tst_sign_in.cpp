#include "core/clock.h"
#include "core/settings_keys.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/auth/auth_page.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/auth/register_page.h"
#include "presentation/views/auth/register_success_page.h"
#include "presentation/views/auth/switcher_widget.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/my_profile_widget.h"
#include "support/reference_server.h"
#include "support/sign_in_client.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>

namespace {
constexpr int kServerWait = 20000;
const QString kLogin = QStringLiteral("/v1/auth/login");
const QString kRegister = QStringLiteral("/v1/auth/register");
} // namespace

// Signing in and out of the real program against the real server.
class TestSignIn : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<SignInClient> client;

    // Starts a server with a super administrator, an administrator and a mobile user, with
    // the server settings given (written before its first start), and the client.
    void startBoth(const QByteArray& serverSettings = {}) {
        server = std::make_unique<ReferenceServer>(QList<ReferenceServer::Account>{
            {QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")},
            {QStringLiteral("ana"), QStringLiteral("ADMIN"), QStringLiteral("ana-pass-1")},
            {QStringLiteral("ivo"), QStringLiteral("USER"), QStringLiteral("ivo-pass-1")}});
        if (!serverSettings.isEmpty()) {
            const QString data = server->dataDir() + QStringLiteral("/data");
            QVERIFY(QDir().mkpath(data));
            QFile file(data + QStringLiteral("/settings.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(serverSettings);
        }
        QVERIFY2(server->start(), qPrintable(server->errorString()));
        client = std::make_unique<SignInClient>(*server);
        QVERIFY(client->start());
        QVERIFY(client->authPage());
    }
    // The token the session box holds now; empty once the session is deleted (a deletion
    // frame, or no frame left after the box was compacted).
    QString storedToken() const {
        const QStringList frames = client->sessionFrames();
        return frames.isEmpty() ? QString() : frames.last();
    }
    void signInAsAdministrator() {
        client->typeCredentials(QStringLiteral("ana"), QStringLiteral("ana-pass-1"));
        QTRY_VERIFY_WITH_TIMEOUT(client->homePage(), kServerWait);
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
    }
    void cleanup() {
        client.reset();
        server.reset();
        Clock::reset();
    }

    void administratorLandsOnTheHomePage() {
        startBoth();
        QCOMPARE(client->window()->size(), ZelmoApp::signInSize);
        signInAsAdministrator();
        QCOMPARE(client->auth().currentUser.get()->username(), std::optional<QString>(QStringLiteral("ana")));
        const QString token = client->auth().session.get()->accessToken;
        QVERIFY(!token.isEmpty());
        QCOMPARE(client->sessionFrames(), QStringList{token});
        // The workspace may grow.
        QTRY_COMPARE_WITH_TIMEOUT(client->window()->maximumSize(), HomePage::maximumWindowSize, 5000);
        QVERIFY(!client->settings().getInt(SettingsKeys::loginCounter));
    }

    void plainUserIsTurnedAway() {
        startBoth();
        client->typeCredentials(QStringLiteral("ivo"), QStringLiteral("ivo-pass-1"));
        QTRY_COMPARE_WITH_TIMEOUT(client->warning(), translate("user_not_allowed"), kServerWait);
        QVERIFY(client->authPage());
        QCOMPARE(client->auth().currentUser.get()->role(), std::optional<UserRole>(UserRole::USER));
        QTRY_VERIFY_WITH_TIMEOUT(!client->loginPage()->isLoading(), 5000);
        QVERIFY(client->authPage());
    }

    void threeWrongPasswordsThenTheCoolDown() {
        startBoth();
        for (int attempt = 1; attempt <= 3; ++attempt) {
            client->typeCredentials(QStringLiteral("ana"), QStringLiteral("wrong-%1").arg(attempt));
            QTRY_COMPARE_WITH_TIMEOUT(client->settings().getInt(SettingsKeys::loginCounter),
                                      std::optional<int>(attempt), kServerWait);
            QCOMPARE(client->takeWarning(), translate("apiError_invalid_credentials"));
            QCOMPARE(client->loginPage()->errorText(), translate("apiError_invalid_credentials"));
            QTRY_VERIFY_WITH_TIMEOUT(!client->loginPage()->isLoading(), 5000);
        }
        QCOMPARE(client->network().countOf(kLogin), 3);

        // The fourth press, with the right password even, sends nothing and starts the countdown.
        client->typeCredentials(QStringLiteral("ana"), QStringLiteral("ana-pass-1"));
        QVERIFY(!client->loginPage()->isLoading());
        QVERIFY(client->settings().getString(SettingsKeys::dateTime));
        QTRY_VERIFY_WITH_TIMEOUT(client->loginPage()->coolDownText().has_value(), 3000);
        const QString text = *client->loginPage()->coolDownText();
        QVERIFY2(text == QStringLiteral("Try again in 60 seconds") ||
                     text == QStringLiteral("Try again in 59 seconds"),
                 qPrintable(text));
        QCOMPARE(client->network().countOf(kLogin), 3);
        QVERIFY(client->authPage());
    }

    void restartWithAStoredSessionOpensTheHomePage() {
        startBoth();
        signInAsAdministrator();
        const QString token = client->auth().session.get()->accessToken;

        QVERIFY(client->start());
        // The very first page of the new run is the workspace; no sign-in page came first.
        QVERIFY(client->homePage());
        QVERIFY(!client->window()->findChild<AuthPage*>());
        QCOMPARE(client->auth().currentUser.get()->username(), std::optional<QString>(QStringLiteral("ana")));
        QCOMPARE(storedToken(), token);
    }

    void expiredTokenIsDroppedAtTheNextStart() {
        // The server hands out tokens that last a minute.
        startBoth(R"({"token_lifetime_seconds": 60})");
        signInAsAdministrator();
        QVERIFY(!client->sessionFrames().isEmpty());

        const QDateTime later = QDateTime::currentDateTime().addSecs(120);
        Clock::setSource([later] { return later; });
        QVERIFY(client->start());
        QVERIFY(client->authPage());
        QVERIFY(!client->auth().currentUser.get());
        QCOMPARE(storedToken(), QString());
        QCOMPARE(client->network().countOf(QStringLiteral("/v1/user/profile")), 0);
    }

    void registrationShowsTheSuccessViewAndStartsTheCoolDown() {
        startBoth();
        AuthPage* page = client->authPage();
        SwitcherWidget* switcher = page->switcher();
        QTest::mouseClick(switcher, Qt::LeftButton, {}, switcher->signUpLabelRect().center());
        RegisterPage* form = page->registerPage();
        QVERIFY(form);
        QTest::keyClicks(form->usernameField()->input()->lineEdit(), QStringLiteral("nika.horvat"));
        QTest::keyClicks(form->passwordField()->input()->lineEdit(), QStringLiteral("nika-pass-1"));
        QTest::keyClicks(form->repeatPasswordField()->input()->lineEdit(), QStringLiteral("nika-pass-1"));
        QTest::keyClick(form->repeatPasswordField()->input()->lineEdit(), Qt::Key_Return);

        QTRY_VERIFY_WITH_TIMEOUT(page->successPage(), kServerWait);
        QCOMPARE(page->successPage()->usernameLabel()->text(), QStringLiteral("nika.horvat"));
        QCOMPARE(client->auth().registeredUser.get()->username,
                 std::optional<QString>(QStringLiteral("nika.horvat")));
        QCOMPARE(client->settings().getBool(SettingsKeys::registerCoolDownValue), std::optional<bool>(true));
        QVERIFY(client->settings().getString(SettingsKeys::registerDateTime));

        // Back to the forms: the registration form counts down and sends nothing.
        QTest::mouseClick(page->successPage()->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->loginPage(), 2000);
        QTest::mouseClick(page->switcher(), Qt::LeftButton, {}, page->switcher()->signUpLabelRect().center());
        form = page->registerPage();
        QTRY_VERIFY_WITH_TIMEOUT(form->coolDownText().has_value(), 3000);
        QVERIFY2(form->coolDownText()->startsWith(QStringLiteral("Try again in 9 minutes")) ||
                     form->coolDownText()->startsWith(QStringLiteral("Try again in 10 minutes")),
                 qPrintable(*form->coolDownText()));
        QTest::keyClicks(form->usernameField()->input()->lineEdit(), QStringLiteral("other"));
        QTest::keyClicks(form->passwordField()->input()->lineEdit(), QStringLiteral("pw"));
        QTest::keyClicks(form->repeatPasswordField()->input()->lineEdit(), QStringLiteral("pw"));
        form->onRegisterButtonPress();
        QCOMPARE(client->network().countOf(kRegister), 1);
    }

    void signOutFromTheHomePageReturnsToTheSignInSize() {
        startBoth();
        signInAsAdministrator();
        QTRY_COMPARE_WITH_TIMEOUT(client->window()->maximumSize(), HomePage::maximumWindowSize, 5000);
        client->window()->resize(1400, 900);
        QCOMPARE(client->window()->size(), QSize(1400, 900));

        DropDownMenuWidget* menu = client->homePage()->profile()->menu();
        const auto elements = menu->elements();
        // Changing the language, About, and signing out last.
        QCOMPARE(elements.size(), 3);
        QCOMPARE(elements.last().title, translate("logout"));
        elements.last().action();
        QCOMPARE(client->window()->minimumSize(), ZelmoApp::signInSize);
        QCOMPARE(client->window()->maximumSize(), ZelmoApp::signInSize);
        QTRY_VERIFY_WITH_TIMEOUT(client->authPage(), kServerWait);
        QCOMPARE(client->window()->size(), ZelmoApp::signInSize);
        QVERIFY(!client->auth().currentUser.get());
        QCOMPARE(storedToken(), QString());
        QCOMPARE(client->network().countOf(QStringLiteral("/v1/user/logout")), 1);
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
