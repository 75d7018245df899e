#pragma once

#include "core/request_limits.h"
#include "core/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

// The update check's own HTTP client, apart from the request engine: no interceptors (it carries
// only the headers it is given), it never follows a redirect, and it keeps its own limits: until
// the request is out `connect`, then `total` for the version document and `receive` between two
// pieces of an installer, whose pace must keep to `minBytesPerSecond` over `rateWindow`. A
// version document larger than maxDocumentSize is refused. Every failure is a LocalFailure that
// names the cause.
class UpdateFeedClient : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // A version document is a few hundred bytes; anything far larger is no feed.
    static constexpr qint64 maxDocumentSize = 1024 * 1024;

    explicit UpdateFeedClient(RequestLimits limits, QObject* parent = nullptr);

    const RequestLimits& limits() const { return m_limits; }

    // The body of a 2xx reply to GET `url`.
    QCoro::Task<Result<QByteArray>> fetchDocument(QString url, Headers headers);
    // The body of a 2xx reply to GET `url` written into `path`, created afresh (a file already
    // there is never written through or replaced). A failure may leave part of it behind.
    QCoro::Task<VoidResult> download(QString url, Headers headers, QString path);

private:
    QNetworkRequest requestTo(const QString& url, const Headers& headers) const;

    RequestLimits m_limits;
    QNetworkAccessManager m_network;
};
