#include "reply_feed.h"

#include "data/core/network/network_transport.h"

void ReplyFeed::setReply(int status, QByteArray contentType, QByteArray body) {
    m_status = status;
    m_contentType = std::move(contentType);
    m_body = std::move(body);
}

QCoro::Task<Interceptor::RequestStep> ReplyFeed::onRequest(RequestOptions options) {
    const bool success = m_status >= 200 && m_status <= 299;
    HttpResponse response;
    response.statusCode = m_status;
    response.headers.set(QByteArrayLiteral("Content-Type"), m_contentType);
    response.data = NetworkTransport::decodeBody(m_body, m_contentType, options.responseType, success);
    response.request = options;
    if (success)
        co_return response;
    HttpError error;
    error.kind = HttpErrorKind::badResponse;
    error.message = QStringLiteral("the server answered with status %1").arg(m_status);
    error.response = std::move(response);
    error.request = std::move(options);
    co_return error;
}
