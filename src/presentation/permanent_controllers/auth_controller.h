#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "presentation/view_models/current_user.h"

#include <QCoroTask>

#include <optional>

// Knows who is signed in. The root view watches currentUser to choose its page.
class AuthController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    Observable<std::optional<CurrentUser>> currentUser;

    // Completes once the signed-in user has been restored (or found absent).
    QCoro::Task<> initUser();
    QCoro::Task<> logoutUser();
};
