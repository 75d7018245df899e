#pragma once

#include "support/canned_reply.h"
#include "support/recorded_request.h"

#include <QNetworkAccessManager>

// The network manager of unit tests. Serves canned replies by method and address, records
// every request (method, URL, headers, body) and creates FakeReply objects that behave
// like real replies: asynchronous, with the real signals, abortable.
//
//     fake->addReply("GET", "/v1/bundle", CannedReply::json(200, {{"data", Json::array()}}));
//     fake->addReply("POST", "http://10.0.0.1:7799/v1/auth/login", CannedReply::unreachable());
//
// A target starting with "http" matches that address exactly (scheme, host, port, path);
// otherwise it matches the path on any host. Paths are compared percent-encoded. Several
// replies added for one target are served in turn; the last one keeps being served. A
// request that nothing matches gets a 404 and is counted in unmatched().
class FakeNetworkAccessManager final : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    void addReply(const QByteArray& method, const QString& target, CannedReply reply);
    void clearReplies() { m_routes.clear(); }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& target) const;
    void clearRequests() { m_requests.clear(); }
    int unmatched() const { return m_unmatched; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    struct Route {
        QByteArray method;
        QString target;
        QList<CannedReply> replies;
    };

    static bool matches(const QString& target, const QUrl& url);
    static QByteArray methodOf(Operation operation, const QNetworkRequest& request);

    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    int m_unmatched = 0;
};
