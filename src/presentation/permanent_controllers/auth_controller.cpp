#include "presentation/permanent_controllers/auth_controller.h"

#include "core/api_failure.h"
#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "domain/modules/auth/usecases/delete_current_session_use_case.h"
#include "domain/modules/auth/usecases/get_session_use_case.h"
#include "domain/modules/auth/usecases/login_use_case.h"
#include "domain/modules/auth/usecases/register_use_case.h"
#include "domain/modules/user/usecases/get_user_use_case.h"
#include "domain/modules/user/usecases/logout_use_case.h"
#include "domain/modules/user/usecases/stream_user_use_case.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QPointer>

AuthController::AuthController(ServiceRegistry& services, QObject* parent)
    : Controller(parent), m_login(services.get<LoginUseCase>()), m_register(services.get<RegisterUseCase>()),
      m_logout(services.get<LogoutUseCase>()), m_streamUser(services.get<StreamUserUseCase>()),
      m_getUser(services.get<GetUserUseCase>()), m_deleteSession(services.get<DeleteCurrentSessionUseCase>()),
      m_getSession(services.get<GetSessionUseCase>()) {}

AuthController::~AuthController() {
    if (m_userSubscription)
        m_userSubscription->cancel();
}

QCoro::Task<> AuthController::initUser() {
    if (m_userSubscription)
        m_userSubscription->cancel();
    if (m_firstValue)
        m_firstValue->fire(); // nobody keeps waiting for a stream that was replaced

    auto firstValue = std::make_shared<OneShot>();
    auto firstUser = std::make_shared<std::optional<UserEntity>>();
    m_firstValue = firstValue;
    m_firstUser = firstUser;
    QPointer<AuthController> self(this);
    m_userSubscription =
        m_streamUser->call().listen([self, firstValue, firstUser](const std::optional<UserEntity>& user) {
            if (!firstValue->hasFired())
                *firstUser = user;
            if (self)
                self->onUserEvent(user);
            firstValue->fire();
        });
    co_await firstValue->wait();
}

QCoro::Task<std::optional<UserEntity>> AuthController::firstUserOfLatestStream() {
    const std::shared_ptr<OneShot> firstValue = m_firstValue;
    const std::shared_ptr<std::optional<UserEntity>> firstUser = m_firstUser;
    if (!firstValue)
        co_return std::nullopt;
    co_await firstValue->wait();
    co_return *firstUser;
}

void AuthController::onUserEvent(const std::optional<UserEntity>& user) {
    if (!user)
        return; // only signing out clears the signed-in user
    currentUser.set(CurrentUser(*user));
}

QCoro::Task<bool> AuthController::login(QString username, QString password, ErrorHandler onError) {
    QPointer<AuthController> self(this);
    // Named first: g++ 12 destroys an aggregate built inside a co_await expression twice.
    LoginParams params{username, password};
    const Result<SessionEntity> result = co_await m_login->call(params);
    if (!self)
        co_return false;
    initUser(); // after every attempt; nobody waits for it here
    if (result.isValue()) {
        session.set(result.value());
        co_return true;
    }
    reportFailure(*result.failure(), onError);
    co_return false;
}

QCoro::Task<bool> AuthController::registerUser(ErrorHandler onError, QString username, bool isInRegisterPage,
                                               std::optional<QString> password) {
    QPointer<AuthController> self(this);
    RegisterParams params{username, password};
    const Result<UserEntity> result = co_await m_register->call(params);
    if (!self)
        co_return false;
    if (result.isValue()) {
        registeredUser.set(result.value());
        if (isInRegisterPage)
            if (auto* app = ControllerRegistry::instance().find<AppController>())
                app->registrationSucceeded.set(true);
        co_return true;
    }
    reportFailure(*result.failure(), onError);
    co_return false;
}

void AuthController::reportFailure(const Failure& failure, const ErrorHandler& onError) {
    if (const auto* api = dynamic_cast<const ApiFailure*>(&failure))
        if (onError)
            onError(api->messageKey());
}

QCoro::Task<> AuthController::getSession() {
    QPointer<AuthController> self(this);
    const std::optional<SessionEntity> stored = co_await m_getSession->call();
    if (self)
        session.set(stored);
}

void AuthController::getUser() {
    QPointer<AuthController> self(this);
    auto fetch = [](QPointer<AuthController> self, std::shared_ptr<GetUserUseCase> useCase) -> QCoro::Task<> {
        const Result<UserEntity> result = co_await useCase->call();
        if (self && result.isValue())
            self->currentUser.set(CurrentUser(result.value()));
    };
    fetch(self, m_getUser);
}

QCoro::Task<> AuthController::logoutUser() {
    QPointer<AuthController> self(this);
    auto logout = m_logout;
    auto deleteSession = m_deleteSession;
    co_await logout->call(); // the server's answer changes nothing here
    co_await deleteSession->call();
    if (self)
        self->currentUser.set(std::nullopt);
}

bool AuthController::signedInMayRemoveContent() {
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    return auth && auth->currentUser.get() && auth->currentUser.get()->canRemoveContent();
}
