#include "invented_picture_reply.h"

#include <QTimer>
#include <cstring>

InventedPictureReply::InventedPictureReply(const QNetworkRequest& request, QByteArray body, QObject* parent)
    : QNetworkReply(parent), m_body(std::move(body)) {
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
    setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("image/png"));
    setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Delivered from the event loop, as a real reply is.
    QTimer::singleShot(0, this, [this] {
        Q_EMIT metaDataChanged();
        Q_EMIT downloadProgress(m_body.size(), m_body.size());
        Q_EMIT readyRead();
        setFinished(true);
        Q_EMIT finished();
    });
}

qint64 InventedPictureReply::readData(char* data, qint64 maxSize) {
    const qint64 count = std::min(maxSize, m_body.size() - m_offset);
    if (count <= 0)
        return -1;
    std::memcpy(data, m_body.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}
