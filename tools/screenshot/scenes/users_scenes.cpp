// The users screen as the home screen shows it, from invented users (no server): the list with
// the filter panel closed and open, a signed-in administrator's view, the empty list, a search
// without result, a first page that could not be loaded and the keyboard on a card.
#include "core/api_failure.h"
#include "core/clock.h"
#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "domain/modules/user/repositories/user_repository.h"
#include "domain/modules/user/usecases/get_users_use_case.h"
#include "domain/modules/user/usecases/update_user_use_case.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/users/user_widget.h"
#include "presentation/views/users/users_controller.h"
#include "presentation/views/users/users_list_widget.h"
#include "presentation/views/users/users_page.h"
#include "invented_users.h"
#include "scene_registry.h"

#include <QLineEdit>

namespace {
// The users section at the design size: 7/10 of a 1440 × 1024 window.
constexpr QSize kPageSize{1008, 1024};

void signIn(UserRole role) {
    if (auto* auth = ControllerRegistry::instance().find<AuthController>()) {
        UserEntity me;
        me.id = QStringLiteral("1");
        me.username = QStringLiteral("Ana Kovač");
        me.role = role;
        auth->currentUser.set(CurrentUser(me));
    }
}

// The page in a root of the section's size, with its controller registered for that root.
UsersPage* usersPage(QWidget*& root, UserRole role, Answer answer, QSize size = kPageSize) {
    SizeAdapter::instance().setWindowSize(QSize(1440, 1024));
    signIn(role);
    root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(size);
    ControllerRegistry::instance().put(std::make_unique<UsersController>(inventedUsersServices(answer)), root);
    auto* page = new UsersPage(root);
    page->setGeometry(QRect(QPoint(0, 0), size));
    return page;
}

QWidget* listClosed() {
    QWidget* root = nullptr;
    usersPage(root, UserRole::SUPER_ADMIN, Answer::users);
    return root;
}

QWidget* listFiltersOpen() {
    QWidget* root = nullptr;
    UsersPage* page = usersPage(root, UserRole::SUPER_ADMIN, Answer::users);
    UsersController* users = page->controller();
    users->isFilterOpen.set(true);
    users->chooseRoleRow(3);
    // The thumbs where the user left them, the range applied as the settled slider does.
    users->moveActivityRange(1, 4.4);
    users->applyActivityRange(1, 4);
    return root;
}

QWidget* listOfAnAdmin() {
    QWidget* root = nullptr;
    usersPage(root, UserRole::ADMIN, Answer::users, QSize(700, 700));
    return root;
}

QWidget* emptyList() {
    QWidget* root = nullptr;
    usersPage(root, UserRole::SUPER_ADMIN, Answer::nothing);
    return root;
}

QWidget* noSearchResult() {
    QWidget* root = nullptr;
    UsersPage* page = usersPage(root, UserRole::ADMIN, Answer::users);
    page->appbar()->searchField()->lineEdit()->setText(QStringLiteral("Zvonimir"));
    page->controller()->search(QStringLiteral("Zvonimir"));
    return root;
}

QWidget* failedFirstPage() {
    QWidget* root = nullptr;
    usersPage(root, UserRole::SUPER_ADMIN, Answer::failure);
    return root;
}

QWidget* keyboardOnACard() {
    QWidget* root = nullptr;
    UsersPage* page = usersPage(root, UserRole::SUPER_ADMIN, Answer::users, QSize(700, 700));
    page->controller()->isFilterOpen.set(true);
    root->show();
    root->activateWindow();
    page->list()->cards().value(1)->setFocus(Qt::TabFocusReason);
    return root;
}

const bool registered =
    // The panel opens in 200 ms.
    SceneRegistry::add({QStringLiteral("users_list"), listClosed}) &&
    SceneRegistry::add({QStringLiteral("users_filters_open"), listFiltersOpen, 600}) &&
    SceneRegistry::add({QStringLiteral("users_admin"), listOfAnAdmin}) &&
    SceneRegistry::add({QStringLiteral("users_empty"), emptyList}) &&
    SceneRegistry::add({QStringLiteral("users_no_result"), noSearchResult}) &&
    SceneRegistry::add({QStringLiteral("users_failure"), failedFirstPage}) &&
    SceneRegistry::add({QStringLiteral("users_keyboard"), keyboardOnACard, 600});
} // namespace
