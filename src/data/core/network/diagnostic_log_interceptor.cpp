#include "data/core/network/diagnostic_log_interceptor.h"

#include "core/logging.h"

#include <QSet>

namespace {
const QString hidden = QStringLiteral("<hidden>");

bool isSecretMember(const std::string& key) {
    static const QSet<QString> secrets{QStringLiteral("access_token"), QStringLiteral("password"),
                                       QStringLiteral("secret_phrase"), QStringLiteral("token")};
    return secrets.contains(QString::fromStdString(key).toLower());
}

QString line(const QByteArray& method, const RequestOptions& request) {
    return QString::fromLatin1(method) + QLatin1Char(' ') + request.addressWithoutQuery();
}
} // namespace

QString DiagnosticLogInterceptor::maskedHeader(const QByteArray& headerName, const QByteArray& value) {
    if (headerName.compare("Authorization", Qt::CaseInsensitive) == 0 ||
        headerName.compare("Cookie", Qt::CaseInsensitive) == 0)
        return hidden;
    return QString::fromUtf8(value);
}

Json DiagnosticLogInterceptor::maskedBody(const Json& body) {
    if (body.is_array()) {
        Json copy = Json::array();
        for (const Json& element : body)
            copy.push_back(maskedBody(element));
        return copy;
    }
    if (!body.is_object())
        return body;
    Json copy = Json::object();
    for (const auto& [key, value] : body.items())
        copy[key] = isSecretMember(key) ? Json(hidden.toStdString()) : maskedBody(value);
    return copy;
}

void DiagnosticLogInterceptor::logHeaders(const HttpHeaders& headers) const {
    for (const auto& [name, value] : headers.entries())
        qCDebug(lcNetwork).noquote() << "   "
                                     << QString::fromLatin1(name) + QStringLiteral(": ") +
                                            maskedHeader(name, value);
}

void DiagnosticLogInterceptor::logBody(const ResponseData& data) const {
    if (const auto* json = std::get_if<Json>(&data))
        qCDebug(lcNetwork).noquote() << "   " << jsonText(maskedBody(*json));
    else if (const auto* bytes = std::get_if<QByteArray>(&data))
        qCDebug(lcNetwork).noquote() << "   " << QStringLiteral("[%1 bytes]").arg(bytes->size());
}

QCoro::Task<Interceptor::RequestStep> DiagnosticLogInterceptor::onRequest(RequestOptions options) {
    qCDebug(lcNetwork).noquote() << "-->" << line(options.method, options);
    if (m_options.request)
        qCDebug(lcNetwork).noquote() << "   " << options.uri().toString()
                                     << (options.responseType == ResponseType::bytes ? "bytes" : "json")
                                     << "connect" << options.timeouts.connect.count() << "ms, receive"
                                     << options.timeouts.receive.count() << "ms, send"
                                     << options.timeouts.send.count() << "ms";
    if (m_options.requestHeader)
        logHeaders(options.headers);
    if (m_options.requestBody) {
        if (const auto* json = std::get_if<Json>(&options.body))
            qCDebug(lcNetwork).noquote() << "   " << jsonText(maskedBody(*json));
        else if (const auto* form = std::get_if<std::shared_ptr<const FormData>>(&options.body))
            qCDebug(lcNetwork).noquote() << "   " << (*form)->toString();
    }
    co_return options;
}

void DiagnosticLogInterceptor::onResponse(const HttpResponse& response) {
    qCDebug(lcNetwork).noquote() << "<--" << response.statusCode.value_or(0)
                                 << line(response.request.method, response.request);
    if (m_options.responseHeader)
        logHeaders(response.headers);
    if (m_options.responseBody)
        logBody(response.data);
}

QCoro::Task<Interceptor::ErrorStep> DiagnosticLogInterceptor::onError(HttpError error) {
    qCDebug(lcNetwork).noquote() << "<-- error" << toString(error.kind)
                                 << line(error.request.method, error.request);
    if (m_options.error) {
        qCDebug(lcNetwork).noquote() << "   " << error.message;
        if (error.response) {
            qCDebug(lcNetwork).noquote() << "    status" << error.response->statusCode.value_or(0);
            logBody(error.response->data);
        }
    }
    co_return error;
}
