#include "support/canned_reply.h"

namespace {
CannedReply withBody(int status, const QByteArray& contentType, const QByteArray& body) {
    CannedReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", contentType}};
    reply.body = body;
    return reply;
}
} // namespace

CannedReply CannedReply::json(int status, const Json& body) {
    return withBody(status, "application/json; charset=utf-8", QByteArray::fromStdString(body.dump()));
}

CannedReply CannedReply::text(int status, const QByteArray& body) {
    return withBody(status, "text/plain; charset=utf-8", body);
}

CannedReply CannedReply::bytes(int status, const QByteArray& body) {
    return withBody(status, "application/pdf", body);
}

CannedReply CannedReply::unreachable(QNetworkReply::NetworkError error) {
    CannedReply reply;
    reply.networkError = error;
    reply.failsBeforeConnecting = true;
    return reply;
}

CannedReply CannedReply::dropped(QNetworkReply::NetworkError error) {
    CannedReply reply;
    reply.networkError = error;
    return reply;
}

CannedReply CannedReply::hanging(Stage stage) {
    CannedReply reply;
    reply.stage = stage;
    return reply;
}

CannedReply CannedReply::delayed(int ms) const {
    CannedReply reply = *this;
    reply.delayMs = ms;
    return reply;
}
