#pragma once

#include "data/core/network/http_outcome.h"

#include <QCoroTask>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class ReplyBodyFile;
class ReplyWatcher;
struct CappedBody;

// Sends one request over the network manager, keeps its time-outs, and turns what comes
// back into a reply or a typed error. Never throws for anything the network does; it
// throws only when the request cannot be built (an unreadable upload file, a body that is
// not valid UTF-8).
class NetworkTransport {
public:
    static QCoro::Task<HttpOutcome> send(std::shared_ptr<QNetworkAccessManager> manager,
                                         RequestOptions request);

    // The body as the reply type wants it: raw bytes for a successful byte reply; otherwise
    // decoded JSON when the content type says JSON, else the text; absent when empty.
    static ResponseData decodeBody(const QByteArray& body, const QByteArray& contentType, ResponseType type,
                                   bool success);

private:
    static QNetworkReply* dispatch(QNetworkAccessManager& manager, const RequestOptions& request);
    static HttpOutcome outcomeOf(QNetworkReply* reply, const ReplyWatcher& watcher, const ReplyBodyFile* bodyFile,
                                 const CappedBody* capped, RequestOptions request);
};
