#pragma once

#include "data/core/network/http_client_options.h"
#include "data/core/network/http_outcome.h"
#include "data/core/network/interceptor.h"

#include <QCoroTask>
#include <memory>
#include <vector>

class QNetworkAccessManager;

// One HTTP client: shared options, an ordered list of interceptors, and the injected
// network manager. A request runs the request hooks in order, goes out (unless a hook
// resolved or rejected it), then runs the error hooks in the same order if it failed.
class HttpClient {
public:
    using Interceptors = std::vector<std::shared_ptr<Interceptor>>;

    HttpClient(std::shared_ptr<QNetworkAccessManager> manager, HttpClientOptions options,
               Interceptors interceptors = {});

    HttpClientOptions& options() { return m_options; }
    const HttpClientOptions& options() const { return m_options; }
    const Interceptors& interceptors() const { return m_interceptors; }
    const std::shared_ptr<QNetworkAccessManager>& manager() const { return m_manager; }

    // A request with a copy of the current options.
    RequestOptions newRequest() const { return RequestOptions::fromClient(m_options); }

    // Everything the call needs is copied into it, so the client may go away meanwhile.
    QCoro::Task<HttpOutcome> fetch(RequestOptions request) const;

private:
    static QCoro::Task<HttpOutcome> run(std::shared_ptr<QNetworkAccessManager> manager,
                                        Interceptors interceptors, RequestOptions request);

    std::shared_ptr<QNetworkAccessManager> m_manager;
    HttpClientOptions m_options;
    Interceptors m_interceptors;
};
