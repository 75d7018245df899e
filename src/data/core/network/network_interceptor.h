#pragma once

#include "data/core/network/interceptor.h"

#include <memory>

class QNetworkAccessManager;

// Recovers once per run from a request that got no reply at all: the run switches from the
// company-network server to the public server and the request is sent there again.
class NetworkInterceptor final : public Interceptor {
public:
    explicit NetworkInterceptor(std::shared_ptr<QNetworkAccessManager> manager);

    QCoro::Task<ErrorStep> onError(HttpError error) override;

private:
    std::shared_ptr<QNetworkAccessManager> m_manager;
};
