#include "data/core/network/auth_interceptor.h"

#include "core/clock.h"
#include "core/logging.h"
#include "data/core/network/jwt_payload.h"
#include "data/core/network/request_repeat.h"
#include "data/modules/auth/local/auth_local_data_source.h"

namespace {
const QByteArray authorization = QByteArrayLiteral("Authorization");

QByteArray bearer(const QString& token) {
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

HttpError rejection(QString message, RequestOptions options) {
    HttpError error;
    error.kind = HttpErrorKind::unknown;
    error.message = std::move(message);
    error.request = std::move(options);
    return error;
}

// No session at all: a made-up 401 without a body, so the caller sees 404 and no message.
HttpError sessionMissing(RequestOptions options) {
    HttpResponse reply;
    reply.statusCode = 401;
    reply.request = options;
    HttpError error = rejection(QStringLiteral("no stored session"), std::move(options));
    error.response = std::move(reply);
    error.error = Json{{"session_expired", "session_expired"}};
    // Nobody is signed in: what every start before the first sign-in does.
    error.expected = true;
    return error;
}

bool isUserNotFound(const HttpError& error) {
    if (!error.response || error.response->statusCode != 401)
        return false;
    const Json* body = std::get_if<Json>(&error.response->data);
    return body && jsonString(*body, "message") == QStringLiteral("User not found.");
}

// Not waited for: the request is already being rejected.
QCoro::Task<> deleteExpiredSession(std::shared_ptr<AuthLocalDataSource> sessions) {
    try {
        co_await sessions->deleteSession();
    } catch (const std::exception& error) {
        qCWarning(lcNetwork) << "could not delete the expired session:" << error.what();
    }
}
} // namespace

AuthInterceptor::AuthInterceptor(SessionRenewalHook renewalHook,
                                 std::shared_ptr<AuthLocalDataSource> sessions,
                                 std::shared_ptr<QNetworkAccessManager> manager)
    : m_renewalHook(std::move(renewalHook)), m_sessions(std::move(sessions)), m_manager(std::move(manager)) {}

QCoro::Task<Interceptor::RequestStep> AuthInterceptor::onRequest(RequestOptions options) {
    const SerialQueue::Turn turn = co_await m_requestQueue.next();
    co_return co_await authorise(std::move(options));
}

QCoro::Task<Interceptor::RequestStep> AuthInterceptor::authorise(RequestOptions options) {
    const std::optional<SessionHiveDto> session = co_await m_sessions->getSession();
    if (!session || session->accessToken.isEmpty())
        co_return sessionMissing(std::move(options));
    options.headers.set(authorization, bearer(session->accessToken));

    if (session->accessToken != m_readToken) {
        m_reading = JwtPayload::read(session->accessToken);
        m_readToken = session->accessToken;
    }
    switch (JwtPayload::stateOf(m_reading, Clock::nowMs())) {
    case JwtPayload::State::valid:
        co_return options;
    case JwtPayload::State::malformed:
        co_return rejection(QStringLiteral("the stored access token is not a readable JSON Web Token"),
                            std::move(options));
    case JwtPayload::State::expired:
        break;
    }

    if (!m_renewalHook || !co_await m_renewalHook()) {
        deleteExpiredSession(m_sessions);
        co_return rejection(QStringLiteral("the stored session has expired"), std::move(options));
    }
    const std::optional<SessionHiveDto> renewed = co_await m_sessions->getSession();
    if (!renewed || renewed->accessToken.isEmpty())
        co_return sessionMissing(std::move(options));
    options.headers.set(authorization, bearer(renewed->accessToken));
    co_return options;
}

QCoro::Task<Interceptor::ErrorStep> AuthInterceptor::onError(HttpError error) {
    const SerialQueue::Turn turn = co_await m_errorQueue.next();
    co_return co_await recover(std::move(error));
}

QCoro::Task<Interceptor::ErrorStep> AuthInterceptor::recover(HttpError error) {
    if (!isUserNotFound(error) || !m_renewalHook || !co_await m_renewalHook())
        co_return error;
    // The hook stored a fresh session; the repeat carries its token, not the rejected one.
    RequestOptions repeat = error.request;
    if (const auto renewed = co_await m_sessions->getSession(); renewed && !renewed->accessToken.isEmpty())
        repeat.headers.set(authorization, bearer(renewed->accessToken));
    co_return co_await repeatRequest(m_manager, std::move(repeat));
}
