#pragma once

#include "core/session_renewal_hook.h"
#include "data/core/network/interceptor.h"
#include "data/core/network/jwt_payload.h"
#include "data/core/network/serial_queue.h"

#include <memory>

class AuthLocalDataSource;
class QNetworkAccessManager;

// Puts the stored access token on every request and stops requests without a usable
// session. One request at a time passes its request phase, and one at a time its error
// phase, so a renewal of the session is never raced by the requests behind it.
class AuthInterceptor final : public Interceptor {
public:
    AuthInterceptor(SessionRenewalHook renewalHook, std::shared_ptr<AuthLocalDataSource> sessions,
                    std::shared_ptr<QNetworkAccessManager> manager);

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override;
    QCoro::Task<ErrorStep> onError(HttpError error) override;

    // Requests and errors waiting for their turn; for diagnostics and tests.
    std::size_t waitingRequests() const { return m_requestQueue.waiting(); }
    std::size_t waitingErrors() const { return m_errorQueue.waiting(); }

private:
    QCoro::Task<RequestStep> authorise(RequestOptions options);
    QCoro::Task<ErrorStep> recover(HttpError error);

    SessionRenewalHook m_renewalHook;
    std::shared_ptr<AuthLocalDataSource> m_sessions;
    std::shared_ptr<QNetworkAccessManager> m_manager;
    SerialQueue m_requestQueue;
    SerialQueue m_errorQueue;
    // The last token read and what it says.
    QString m_readToken;
    JwtPayload::Reading m_reading;
};
