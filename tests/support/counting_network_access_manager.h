#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringList>

// A real network manager that notes the path of every request it sends, so that a test
// against the real server can tell that a press sent nothing.
class CountingNetworkAccessManager final : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    const QStringList& paths() const { return m_paths; }
    int countOf(const QString& path) const { return int(m_paths.count(path)); }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override {
        m_paths.append(request.url().path());
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }

private:
    QStringList m_paths;
};
