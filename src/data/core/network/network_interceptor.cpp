#include "data/core/network/network_interceptor.h"

#include "core/logging.h"
#include "data/constants/api_constants.h"
#include "data/core/network/request_repeat.h"

NetworkInterceptor::NetworkInterceptor(std::shared_ptr<QNetworkAccessManager> manager)
    : m_manager(std::move(manager)) {}

QCoro::Task<Interceptor::ErrorStep> NetworkInterceptor::onError(HttpError error) {
    // A transfer the user stopped got no reply either, but says nothing about the server.
    if (error.kind == HttpErrorKind::cancel || !error.hasNoReply() || !apiConstants().isLocalServer())
        co_return error;
    // Cleared before the repeat, so the repeat and every later request use the public server.
    apiConstants().setLocalServer(false);
    qCInfo(lcNetwork) << "no reply from the company-network server; using the public server from now on";
    co_return co_await repeatRequest(m_manager, std::move(error.request));
}
