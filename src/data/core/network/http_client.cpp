#include "data/core/network/http_client.h"

#include "data/core/network/network_transport.h"

HttpClient::HttpClient(std::shared_ptr<QNetworkAccessManager> manager, HttpClientOptions options,
                       Interceptors interceptors)
    : m_manager(std::move(manager)), m_options(std::move(options)), m_interceptors(std::move(interceptors)) {}

QCoro::Task<HttpOutcome> HttpClient::fetch(RequestOptions request) const {
    return run(m_manager, m_interceptors, std::move(request));
}

QCoro::Task<HttpOutcome> HttpClient::run(std::shared_ptr<QNetworkAccessManager> manager,
                                         Interceptors interceptors, RequestOptions request) {
    for (const auto& interceptor : interceptors) {
        Interceptor::RequestStep step = co_await interceptor->onRequest(std::move(request));
        if (auto* next = std::get_if<RequestOptions>(&step)) {
            request = std::move(*next);
            continue;
        }
        if (auto* resolved = std::get_if<HttpResponse>(&step))
            co_return HttpOutcome(std::move(*resolved));
        co_return HttpOutcome(std::move(std::get<HttpError>(step)));
    }

    HttpOutcome outcome = co_await NetworkTransport::send(manager, std::move(request));
    if (const auto* response = std::get_if<HttpResponse>(&outcome)) {
        for (const auto& interceptor : interceptors)
            interceptor->onResponse(*response);
        co_return outcome;
    }

    HttpError error = std::get<HttpError>(std::move(outcome));
    for (const auto& interceptor : interceptors) {
        Interceptor::ErrorStep step = co_await interceptor->onError(std::move(error));
        if (auto* resolved = std::get_if<HttpResponse>(&step))
            co_return HttpOutcome(std::move(*resolved));
        error = std::get<HttpError>(std::move(step));
    }
    co_return HttpOutcome(std::move(error));
}
