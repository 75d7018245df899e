#include "data/core/network/interceptor.h"

QCoro::Task<Interceptor::RequestStep> Interceptor::onRequest(RequestOptions options) {
    co_return RequestStep(std::move(options));
}

void Interceptor::onResponse(const HttpResponse&) {}

QCoro::Task<Interceptor::ErrorStep> Interceptor::onError(HttpError error) {
    co_return ErrorStep(std::move(error));
}
