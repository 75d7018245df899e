#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

// A real network manager that notes every request it sends (path, address, headers), so that
// a test against the real server can tell what a press sent, or that it sent nothing.
class CountingNetworkAccessManager final : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    const QStringList& paths() const { return m_paths; }
    int countOf(const QString& path) const { return int(m_paths.count(path)); }
    // Every request as sent (address with its query, headers), in order.
    const QList<QNetworkRequest>& requests() const { return m_requests; }
    // Every request's whole address (with its query), in the order sent.
    const QList<QUrl>& urls() const { return m_urls; }
    QList<QUrl> urlsTo(const QString& path) const {
        QList<QUrl> matching;
        for (const QUrl& url : m_urls)
            if (url.path() == path)
                matching.append(url);
        return matching;
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override {
        m_paths.append(request.url().path());
        m_urls.append(request.url());
        m_requests.append(request);
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }

private:
    QStringList m_paths;
    QList<QUrl> m_urls;
    QList<QNetworkRequest> m_requests;
};
