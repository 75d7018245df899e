#include "support/fake_network_access_manager.h"

#include "support/fake_reply.h"

void FakeNetworkAccessManager::addReply(const QByteArray& method, const QString& target, CannedReply reply) {
    for (Route& route : m_routes) {
        if (route.method == method && route.target == target) {
            route.replies.append(std::move(reply));
            return;
        }
    }
    m_routes.append(Route{method, target, {std::move(reply)}});
}

QList<RecordedRequest> FakeNetworkAccessManager::requestsTo(const QString& target) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : m_requests)
        if (matches(target, request.url))
            found.append(request);
    return found;
}

bool FakeNetworkAccessManager::matches(const QString& target, const QUrl& url) {
    if (target.startsWith(QLatin1String("http")))
        return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded) == target;
    return url.path(QUrl::FullyEncoded) == target;
}

QByteArray FakeNetworkAccessManager::methodOf(Operation operation, const QNetworkRequest& request) {
    switch (operation) {
    case HeadOperation:
        return "HEAD";
    case GetOperation:
        return "GET";
    case PutOperation:
        return "PUT";
    case PostOperation:
        return "POST";
    case DeleteOperation:
        return "DELETE";
    default:
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

QNetworkReply* FakeNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                       QIODevice* outgoingData) {
    RecordedRequest recorded;
    recorded.method = methodOf(operation, request);
    recorded.url = request.url();
    for (const QByteArray& name : request.rawHeaderList())
        recorded.headers.append({name, request.rawHeader(name)});
    if (outgoingData)
        recorded.body = outgoingData->readAll();
    m_requests.append(recorded);

    // An exact address beats a path on any host.
    Route* chosen = nullptr;
    for (Route& route : m_routes) {
        if (route.method != recorded.method || !matches(route.target, recorded.url))
            continue;
        if (!chosen || route.target.startsWith(QLatin1String("http")))
            chosen = &route;
    }
    CannedReply canned = CannedReply::json(404, Json{{"message", "no canned reply"}});
    if (chosen)
        canned = chosen->replies.size() > 1 ? chosen->replies.takeFirst() : chosen->replies.constFirst();
    else
        ++m_unmatched;
    return new FakeReply(operation, request, recorded.body.size(), std::move(canned), this);
}
