#include "presentation/common_widgets/one_request_at_a_time.h"

#include "presentation/common_widgets/app_dialogs.h"

OneRequestAtATime::OneRequestAtATime(QObject* parent) : QObject(parent) {}

QCoro::Task<bool> OneRequestAtATime::run(QPointer<OneRequestAtATime> self, Start start) {
    if (!self || self->m_busy)
        co_return false;
    self->m_busy = true;
    QCoro::Task<QString> request = start();
    const QString failureKey = co_await std::move(request);
    if (self)
        self->m_busy = false;
    if (!failureKey.isEmpty()) {
        AppDialogs::showServerError(failureKey);
        co_return false;
    }
    co_return true;
}
