#pragma once

#include "data/core/network/http_outcome.h"

#include <QCoroTask>
#include <variant>

// A hook of the HTTP client. Requests pass the interceptors in their order; so do errors.
class Interceptor {
public:
    // Request phase: the (possibly changed) options pass the request on; a reply resolves
    // it without sending; an error rejects it, straight back to the caller, without
    // running any error hook.
    using RequestStep = std::variant<RequestOptions, HttpResponse, HttpError>;
    // Error phase: an error is passed on to the next interceptor; a reply resolves the
    // failed request and ends the error phase.
    using ErrorStep = HttpOutcome;

    virtual ~Interceptor() = default;

    virtual QCoro::Task<RequestStep> onRequest(RequestOptions options);
    virtual void onResponse(const HttpResponse& response);
    virtual QCoro::Task<ErrorStep> onError(HttpError error);
};
