#include "presentation/permanent_controllers/auth_controller.h"

QCoro::Task<> AuthController::initUser() {
    // Nothing is stored yet, so the user stream's first value is "no user".
    co_return;
}

QCoro::Task<> AuthController::logoutUser() {
    currentUser.set(std::nullopt);
    co_return;
}
