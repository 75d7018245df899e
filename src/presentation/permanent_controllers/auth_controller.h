#pragma once

#include "core/controller.h"
#include "core/failure.h"
#include "core/observable.h"
#include "core/one_shot.h"
#include "core/stream.h"
#include "models/modules/session/session_entity.h"
#include "presentation/view_models/current_user.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class LoginUseCase;
class RegisterUseCase;
class LogoutUseCase;
class StreamUserUseCase;
class GetUserUseCase;
class DeleteCurrentSessionUseCase;
class GetSessionUseCase;
class ServiceRegistry;

// Knows who is signed in. The root view watches currentUser to choose its page; screens
// read it for the role rules.
class AuthController : public Controller {
    Q_OBJECT
public:
    // Receives the failure's message key (or a text the server sent without one): screens
    // show it with translateIfKey, so that a language change can show it anew.
    using ErrorHandler = std::function<void(const QString& message)>;

    explicit AuthController(ServiceRegistry& services, QObject* parent = nullptr);
    ~AuthController() override;

    Observable<std::optional<CurrentUser>> currentUser;

    // Whether the user signed in now may delete for good (super administrators); false when
    // nobody is signed in or no AuthController is registered.
    static bool signedInMayRemoveContent();
    Observable<std::optional<UserEntity>> registeredUser;
    Observable<std::optional<SessionEntity>> session;

    // Completes when the (re)opened user stream has delivered its first value.
    QCoro::Task<> initUser();
    // The first value of the user stream opened last (a sign-in opens one): the fresh
    // profile, or absent when there is none or a newer stream replaced it first.
    QCoro::Task<std::optional<UserEntity>> firstUserOfLatestStream();
    // True when the sign-in succeeded. Restarts the user stream after every attempt.
    QCoro::Task<bool> login(QString username, QString password, ErrorHandler onError);
    // True when the account was created; `isInRegisterPage` switches the sign-in page to
    // its success view.
    QCoro::Task<bool> registerUser(ErrorHandler onError, QString username, bool isInRegisterPage = false,
                                   std::optional<QString> password = std::nullopt);
    QCoro::Task<> getSession();
    // Refreshes currentUser from the server in the background.
    void getUser();
    QCoro::Task<> logoutUser();

private:
    void onUserEvent(const std::optional<UserEntity>& user);
    static void reportFailure(const Failure& failure, const ErrorHandler& onError);

    std::shared_ptr<LoginUseCase> m_login;
    std::shared_ptr<RegisterUseCase> m_register;
    std::shared_ptr<LogoutUseCase> m_logout;
    std::shared_ptr<StreamUserUseCase> m_streamUser;
    std::shared_ptr<GetUserUseCase> m_getUser;
    std::shared_ptr<DeleteCurrentSessionUseCase> m_deleteSession;
    std::shared_ptr<GetSessionUseCase> m_getSession;

    std::optional<StreamSubscription<std::optional<UserEntity>>> m_userSubscription;
    // Fires at the current stream's first value; a replaced stream's fires at once.
    std::shared_ptr<OneShot> m_firstValue;
    std::shared_ptr<std::optional<UserEntity>> m_firstUser;
};
