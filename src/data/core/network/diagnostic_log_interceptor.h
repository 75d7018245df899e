#pragma once

#include "data/core/network/interceptor.h"

// Writes one line per request, reply and error to the network log category: the method and
// the address without its query. Each detail can be switched on for debugging; the clients
// of the program switch them all off. Even then no secret is written: the Authorization
// header and the members that carry passwords or tokens are masked.
class DiagnosticLogInterceptor final : public Interceptor {
public:
    struct Options {
        bool request = false; // the full address with its query, reply type and time-outs
        bool requestHeader = false;
        bool requestBody = false;
        bool responseHeader = false;
        bool responseBody = false;
        bool error = false; // the error's message and the reply body that came with it
    };

    DiagnosticLogInterceptor() = default;
    explicit DiagnosticLogInterceptor(Options options) : m_options(options) {}

    const Options& options() const { return m_options; }

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override;
    void onResponse(const HttpResponse& response) override;
    QCoro::Task<ErrorStep> onError(HttpError error) override;

    static QString maskedHeader(const QByteArray& headerName, const QByteArray& value);
    static Json maskedBody(const Json& body);

private:
    void logHeaders(const HttpHeaders& headers) const;
    void logBody(const ResponseData& data) const;

    Options m_options;
};
