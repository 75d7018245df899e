#include "data/core/network/network_interceptor.h"

#include "core/logging.h"
#include "data/constants/api_constants.h"
#include "data/core/network/request_repeat.h"

namespace {
// Addresses made while the company-network server was in use name it in full (the report, the
// picture trash, the checklist); repeated as they stand, they would go to the server that just
// failed. Any other absolute address keeps its host.
QString onPublicServer(const QString& path, const ApiConstants& constants) {
    const QString& local = constants.localServer();
    if (local.isEmpty() || !path.startsWith(local))
        return path;
    const QString rest = path.mid(local.size());
    if (!rest.isEmpty() && rest.front() != QLatin1Char('/') && rest.front() != QLatin1Char('?'))
        return path; // a longer host or port that merely begins like the local one
    return constants.publicServer() + rest;
}
} // namespace

NetworkInterceptor::NetworkInterceptor(std::shared_ptr<QNetworkAccessManager> manager)
    : m_manager(std::move(manager)) {}

QCoro::Task<Interceptor::ErrorStep> NetworkInterceptor::onError(HttpError error) {
    // A transfer the user stopped got no reply either, but says nothing about the server.
    if (error.kind == HttpErrorKind::cancel || !error.hasNoReply() || !apiConstants().isLocalServer())
        co_return error;
    // Cleared before the repeat, so the repeat and every later request use the public server.
    apiConstants().setLocalServer(false);
    qCInfo(lcNetwork) << "no reply from the company-network server; using the public server from now on";
    RequestOptions repeat = std::move(error.request);
    repeat.path = onPublicServer(repeat.path, apiConstants());
    co_return co_await repeatRequest(m_manager, std::move(repeat));
}
