// The user editor over the workspace: an existing user, a new one, the password cooldown, the
// open role chooser and the delete question.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/views/home/main_expanded_button_widget.h"
#include "presentation/views/users/edit_field_button_widget.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/edit_user_page.h"
#include "scene_registry.h"
#include "scene_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// A window of the sign-in size with a plain page below the dialog.
QWidget* hostWindow() {
    QWidget* window = SceneWindow::plain(QColor::fromRgba(0xFFF6F6F6));
    return window;
}

UserEntity mobileUser() {
    UserEntity user;
    user.id = QStringLiteral("7");
    user.username = QStringLiteral("ivo.horvat");
    user.email = QStringLiteral("ivo.horvat@zelmo.hr");
    user.role = UserRole::ADMIN;
    user.mobile = true;
    user.appVersion = QStringLiteral("2.4.0");
    return user;
}

EditUserPage* present(QWidget* window, std::optional<UserEntity> user, bool isNewUser) {
    AppDialogs::setHost(window);
    auto* page = new EditUserPage(std::move(user), isNewUser);
    AppDialogs::openSimpleDialog(page);
    AppDialogs::setHost(nullptr);
    return page;
}

QWidget* existingUser() {
    QWidget* window = hostWindow();
    EditUserPage* page = present(window, mobileUser(), false);
    // The e-mail in edit mode, with a change waiting to be applied.
    page->emailButton()->click();
    page->emailField()->lineEdit()->setText(QStringLiteral("ivo@zelmo.hr"));
    return window;
}

QWidget* newUser() {
    QWidget* window = hostWindow();
    EditUserPage* page = present(window, std::nullopt, true);
    page->nameButton()->click();
    page->nameField()->lineEdit()->setText(QStringLiteral("nika.kovac"));
    return window;
}

QWidget* passwordCoolDown() {
    QWidget* window = hostWindow();
    EditUserPage* page = present(window, mobileUser(), false);
    page->controller()->startCoolDownTimer(QStringLiteral("7"));
    return window;
}

QWidget* rolesOpen() {
    QWidget* window = hostWindow();
    EditUserPage* page = present(window, mobileUser(), false);
    page->controller()->onRolesTap(0);
    page->controller()->onRolesButtonTap();
    return window;
}

QWidget* deleteQuestion() {
    QWidget* window = hostWindow();
    EditUserPage* page = present(window, mobileUser(), false);
    AppDialogs::setHost(window);
    page->onDeletePressed();
    AppDialogs::setHost(nullptr);
    return window;
}

const bool registered =
    SceneRegistry::add({QStringLiteral("edit_user_existing"), existingUser}) &&
    SceneRegistry::add({QStringLiteral("edit_user_new"), newUser}) &&
    SceneRegistry::add({QStringLiteral("edit_user_cooldown"), passwordCoolDown}) &&
    // The chooser folds out in 250 ms.
    SceneRegistry::add({QStringLiteral("edit_user_roles_open"), rolesOpen, 600}) &&
    SceneRegistry::add({QStringLiteral("edit_user_delete"), deleteQuestion});
} // namespace
