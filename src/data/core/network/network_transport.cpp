#include "data/core/network/network_transport.h"

#include "data/core/network/reply_body_file.h"
#include "data/core/network/reply_watcher.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>

namespace {
bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

// Errors of the socket or the proxy, as opposed to a reply with a status.
bool isNetworkLevel(QNetworkReply::NetworkError error) {
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QString timeoutMessage(HttpErrorKind kind, const HttpTimeouts& timeouts) {
    switch (kind) {
    case HttpErrorKind::connectionTimeout:
        return QStringLiteral("the connection was not made within %1 ms").arg(timeouts.connect.count());
    case HttpErrorKind::sendTimeout:
        return QStringLiteral("the upload made no progress for %1 ms").arg(timeouts.send.count());
    default:
        return QStringLiteral("the reply made no progress for %1 ms").arg(timeouts.receive.count());
    }
}

} // namespace

// The body of a reply with a byte cap, read as it arrives: the reply's own buffer never holds
// more than one chunk, and once the cap is reached the rest is not downloaded.
struct CappedBody {
    QByteArray bytes;
    bool cut = false;

    void take(QNetworkReply* reply, qint64 cap) {
        const qint64 room = cap - bytes.size();
        if (room > 0)
            bytes += reply->read(std::min(room, reply->bytesAvailable()));
        if (reply->bytesAvailable() > 0) {
            cut = true;
            // Finishes the reply (its watcher may resume the waiting request from inside this
            // call): nothing here is touched afterwards.
            reply->abort();
        }
    }
};

namespace {
HttpError errorOf(HttpErrorKind kind, QString message, RequestOptions request) {
    HttpError error;
    error.kind = kind;
    error.message = std::move(message);
    error.request = std::move(request);
    return error;
}
} // namespace

ResponseData NetworkTransport::decodeBody(const QByteArray& body, const QByteArray& contentType,
                                          ResponseType type, bool success) {
    if (success && type == ResponseType::bytes)
        return body;
    if (body.isEmpty())
        return std::monostate{};
    if (isJsonContentType(contentType)) {
        Json decoded = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
        if (!decoded.is_discarded())
            return decoded;
    }
    return Json(body.toStdString());
}

QNetworkReply* NetworkTransport::dispatch(QNetworkAccessManager& manager, const RequestOptions& request) {
    QNetworkRequest networkRequest(request.uri());
    // A redirect is answered like any other status that is not a success: following it
    // would carry the bearer token to whatever address the reply names.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers.entries())
        networkRequest.setRawHeader(name, value);
    const QByteArray& verb = request.method;

    if (const auto* form = std::get_if<std::shared_ptr<const FormData>>(&request.body)) {
        QHttpMultiPart* multiPart = (*form)->toMultiPart();
        QNetworkReply* reply = verb == "POST" ? manager.post(networkRequest, multiPart)
                                              : manager.sendCustomRequest(networkRequest, verb, multiPart);
        multiPart->setParent(reply);
        return reply;
    }
    if (const auto* json = std::get_if<Json>(&request.body)) {
        if (!request.headers.contains("Content-Type"))
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                     QByteArrayLiteral("application/json"));
        const QByteArray data = QByteArray::fromStdString(json->dump());
        if (verb == "POST")
            return manager.post(networkRequest, data);
        if (verb == "PUT")
            return manager.put(networkRequest, data);
        return manager.sendCustomRequest(networkRequest, verb, data);
    }
    if (verb == "GET")
        return manager.get(networkRequest);
    if (verb == "DELETE")
        return manager.deleteResource(networkRequest);
    if (verb == "POST")
        return manager.post(networkRequest, QByteArray());
    if (verb == "PUT")
        return manager.put(networkRequest, QByteArray());
    return manager.sendCustomRequest(networkRequest, verb, QByteArray());
}

QCoro::Task<HttpOutcome> NetworkTransport::send(std::shared_ptr<QNetworkAccessManager> manager,
                                                RequestOptions request) {
    // Stopped while it waited for its interceptors (or before it was made): nothing goes out.
    if (request.transfer && request.transfer->isCancelled())
        co_return errorOf(HttpErrorKind::cancel, QStringLiteral("the transfer was stopped before it was sent"),
                          std::move(request));
    QPointer<QNetworkReply> reply = dispatch(*manager, request);
    std::unique_ptr<ReplyBodyFile> bodyFile;
    if (!request.bodyFile.isEmpty() && request.responseType == ResponseType::bytes)
        bodyFile = std::make_unique<ReplyBodyFile>(reply, request.bodyFile);
    // A body that goes to a file is read by the file; a cap only cuts a body kept in memory.
    std::shared_ptr<CappedBody> capped;
    if (request.maxBodyBytes > 0 && !bodyFile) {
        capped = std::make_shared<CappedBody>();
        const qint64 cap = request.maxBodyBytes;
        QNetworkReply* raw = reply;
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [capped, raw, cap] {
            if (!capped->cut)
                capped->take(raw, cap);
        });
    }
    ReplyWatcher watcher(reply, request.timeouts, request.hasBody(), request.onReceiveProgress,
                         request.transfer);
    co_await watcher.finished();
    if (bodyFile)
        bodyFile->finish();
    if (capped && reply && !capped->cut)
        capped->take(reply, request.maxBodyBytes);
    HttpOutcome outcome = outcomeOf(reply, watcher, bodyFile.get(), capped.get(), std::move(request));
    if (reply)
        reply->deleteLater();
    co_return outcome;
}

HttpOutcome NetworkTransport::outcomeOf(QNetworkReply* reply, const ReplyWatcher& watcher,
                                        const ReplyBodyFile* bodyFile, const CappedBody* capped,
                                        RequestOptions request) {
    if (const auto kind = watcher.timedOut()) {
        QString message = watcher.deadlineText();
        if (message.isEmpty())
            message = timeoutMessage(*kind, request.timeouts);
        HttpError error = errorOf(*kind, std::move(message), std::move(request));
        error.overTotalTime = watcher.overTotalTime();
        return error;
    }
    // Both come with a reply that did answer, so nobody takes them for a server out of reach.
    if (watcher.wasTooLarge() || (bodyFile && bodyFile->failed())) {
        const bool tooLarge = watcher.wasTooLarge();
        HttpResponse answered;
        if (reply)
            answered.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answered.request = request;
        HttpError error = errorOf(
            tooLarge ? HttpErrorKind::tooLarge : HttpErrorKind::writeFailed,
            tooLarge ? QStringLiteral("the reply brought more than %1 bytes").arg(request.timeouts.maxBytes)
                     : bodyFile->errorText(),
            std::move(request));
        error.response = std::move(answered);
        return error;
    }
    if (watcher.wasCancelled())
        return errorOf(HttpErrorKind::cancel, QStringLiteral("the transfer was stopped"), std::move(request));
    if (!reply)
        return errorOf(HttpErrorKind::cancel, QStringLiteral("the reply went away before it finished"),
                       std::move(request));

    // A cut reply was stopped here on purpose: what it brought up to the cap stands.
    const bool cut = capped && capped->cut;
    const QNetworkReply::NetworkError networkError = reply->error();
    if (!cut && isNetworkLevel(networkError)) {
        if (networkError == QNetworkReply::OperationCanceledError)
            return errorOf(HttpErrorKind::cancel, reply->errorString(), std::move(request));
        if (networkError == QNetworkReply::SslHandshakeFailedError)
            return errorOf(HttpErrorKind::badCertificate, reply->errorString(), std::move(request));
        if (!watcher.wasConnected())
            return errorOf(HttpErrorKind::connectionError, reply->errorString(), std::move(request));
        return errorOf(HttpErrorKind::unknown,
                       QLatin1String(socketExceptionMarker) + QStringLiteral(": ") + reply->errorString(),
                       std::move(request));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return errorOf(HttpErrorKind::unknown, reply->errorString(), std::move(request));

    HttpResponse response;
    response.statusCode = status.toInt();
    response.headers = HttpHeaders(reply->rawHeaderPairs());
    const bool success = *response.statusCode >= 200 && *response.statusCode <= 299;
    response.cut = cut;
    response.data = decodeBody(capped ? capped->bytes : reply->readAll(), reply->rawHeader("Content-Type"),
                               request.responseType, success);
    if (success) {
        response.request = std::move(request);
        return response;
    }
    response.request = request;
    HttpError error = errorOf(HttpErrorKind::badResponse,
                              QStringLiteral("the server answered with status %1").arg(*response.statusCode),
                              std::move(request));
    error.response = std::move(response);
    return error;
}
