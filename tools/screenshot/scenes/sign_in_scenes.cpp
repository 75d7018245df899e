// The sign-in page in each of its states, inside the root window at the sign-in size.
#include "core/clock.h"
#include "core/controller_registry.h"
#include "core/iso_date_time.h"
#include "core/service_registry.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "presentation/common_widgets/offline_bar_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/auth/auth_page.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/auth/register_page.h"
#include "presentation/zelmo_app.h"
#include "scene_registry.h"

#include <QLineEdit>

namespace {
std::shared_ptr<SettingsStore> settings() {
    return ServiceRegistry::instance().get<SettingsStore>();
}

// The sign-in page in the given mode, without a cooldown, for the next root window.
void resetSignIn(bool registerMode) {
    auto* app = ControllerRegistry::instance().find<AppController>();
    app->registrationSucceeded.set(false);
    app->isRegisterMode = registerMode;
    for (const QString& key : {SettingsKeys::loginCounter, SettingsKeys::dateTime,
                               SettingsKeys::registerDateTime, SettingsKeys::registerCoolDownValue})
        settings()->remove(key);
}

// A root window with nobody signed in (scenes of the workspace leave a user behind).
ZelmoApp* rootWindow() {
    ControllerRegistry::instance().get<AuthController>().currentUser.set(std::nullopt);
    auto* window = new ZelmoApp;
    window->setMinimumSize(ZelmoApp::signInSize);
    window->setMaximumSize(ZelmoApp::signInSize);
    return window;
}

ZelmoApp* signInWindow(bool registerMode) {
    resetSignIn(registerMode);
    return rootWindow();
}

AuthPage* authPage(QWidget* window) {
    return window->findChild<AuthPage*>();
}

void type(AuthTextField* field, const QString& text) {
    field->input()->lineEdit()->setText(text);
}

QWidget* login() {
    ZelmoApp* window = signInWindow(false);
    LoginPage* form = authPage(window)->loginPage();
    type(form->usernameField(), QStringLiteral("ana.kovac"));
    type(form->passwordField(), QStringLiteral("secret-password"));
    return window;
}

QWidget* loginError() {
    ZelmoApp* window = signInWindow(false);
    LoginPage* form = authPage(window)->loginPage();
    type(form->usernameField(), QStringLiteral("ana.kovac"));
    type(form->passwordField(), QStringLiteral("wrong-password"));
    form->showError(translate("apiError_invalid_credentials"));
    return window;
}

QWidget* loginCoolDown() {
    resetSignIn(false);
    // Three failures, and the fourth press a moment ago; the form picks the stored start up.
    settings()->setInt(SettingsKeys::loginCounter, LoginPage::allowedAttempts);
    settings()->setString(SettingsKeys::dateTime, IsoDateTime::formatLocal(Clock::now()));
    return rootWindow();
}

QWidget* registration() {
    ZelmoApp* window = signInWindow(true);
    RegisterPage* form = authPage(window)->registerPage();
    type(form->usernameField(), QStringLiteral("nika.horvat"));
    type(form->passwordField(), QStringLiteral("nika-pass-1"));
    type(form->repeatPasswordField(), QStringLiteral("nika-pass-1"));
    return window;
}

QWidget* registrationMismatch() {
    ZelmoApp* window = signInWindow(true);
    RegisterPage* form = authPage(window)->registerPage();
    type(form->usernameField(), QStringLiteral("nika.horvat"));
    type(form->passwordField(), QStringLiteral("nika-pass-1"));
    type(form->repeatPasswordField(), QStringLiteral("nika-pass-2"));
    // The press finds the mismatch and sends nothing.
    form->onRegisterButtonPress();
    return window;
}

QWidget* registrationSuccess() {
    ZelmoApp* window = signInWindow(true);
    authPage(window)->onRegistered(QStringLiteral("nika.horvat"));
    ControllerRegistry::instance().find<AppController>()->registrationSucceeded.set(true);
    return window;
}

QWidget* offline() {
    ZelmoApp* window = signInWindow(false);
    new OfflineBarWidget(window);
    return window;
}

const bool registered = [] {
    SceneRegistry::add({QStringLiteral("sign_in_login"), login});
    SceneRegistry::add({QStringLiteral("sign_in_login_error"), loginError});
    // The countdown text appears with the first tick.
    SceneRegistry::add({QStringLiteral("sign_in_login_cooldown"), loginCoolDown, 1300});
    SceneRegistry::add({QStringLiteral("sign_in_register"), registration});
    SceneRegistry::add({QStringLiteral("sign_in_register_mismatch"), registrationMismatch});
    SceneRegistry::add({QStringLiteral("sign_in_register_success"), registrationSuccess});
    const int slideIn = int(OfflineBarWidget::slideDuration.count()) + 300;
    return SceneRegistry::add({QStringLiteral("sign_in_offline"), offline, slideIn});
}();
} // namespace
