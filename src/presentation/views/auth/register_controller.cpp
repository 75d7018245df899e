#include "presentation/views/auth/register_controller.h"

#include "core/controller_registry.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"

#include <QPointer>

void RegisterController::verifyPasswordsAreMatching(const QString& password, const QString& repeat) {
    passwordsMatch = !password.isEmpty() && !repeat.isEmpty() && password == repeat;
}

QCoro::Task<> RegisterController::onRegisterButtonPress(std::function<void()> onSuccess, QString password,
                                                        QString repeat, QString username) {
    verifyPasswordsAreMatching(password, repeat);
    if (!passwordsMatch) {
        // The form shows the mismatch; nothing is sent.
        errorText.refresh();
        co_return;
    }
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    if (!auth)
        co_return;
    QPointer<RegisterController> self(this);
    isLoading.set(true);
    AuthController::ErrorHandler onError = [self](const QString& message) {
        if (self)
            self->errorText.set(message.trimmed().isEmpty() ? QStringLiteral("something_went_wrong") : message);
    };
    QCoro::Task<bool> attempt = auth->registerUser(std::move(onError), username, true, password);
    const bool created = co_await std::move(attempt);
    if (created && onSuccess)
        onSuccess();
    if (self)
        self->isLoading.set(false);
}
