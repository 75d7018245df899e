#pragma once

#include "core/controller.h"
#include "core/observable.h"

#include <QCoroTask>
#include <functional>

// The state of the registration form and the request behind its button: checks that the
// two passwords match and asks AuthController to create the account.
class RegisterController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    Observable<bool> isLoading{false};
    bool isPasswordVisible = false;
    bool isRepeatPasswordVisible = false;
    bool passwordsMatch = true;
    // The last failure: a message key (or a text without one), shown translated; empty when
    // there is none.
    Observable<QString> errorText;

    // Both texts present and equal.
    void verifyPasswordsAreMatching(const QString& password, const QString& repeat);

    // Registers `username` when the passwords match; `onSuccess` runs when the account was
    // created. Nothing is sent when they do not match.
    QCoro::Task<> onRegisterButtonPress(std::function<void()> onSuccess, QString password, QString repeat,
                                        QString username);
};
