#include "support/fake_reply.h"

#include <QTimer>

namespace {
QNetworkReply::NetworkError errorForStatus(int status) {
    switch (status) {
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status >= 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}
} // namespace

FakeReply::FakeReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                     qint64 uploadSize, CannedReply canned, QObject* parent)
    : QNetworkReply(parent), m_canned(std::move(canned)), m_uploadSize(uploadSize) {
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QTimer::singleShot(0, this, &FakeReply::connectAndSend);
}

void FakeReply::connectAndSend() {
    if (isFinished())
        return;
    Q_EMIT socketStartedConnecting();
    if (m_canned.stage == CannedReply::Stage::hangBeforeConnecting)
        return;
    if (m_canned.networkError != NoError && m_canned.failsBeforeConnecting) {
        fail(m_canned.networkError, QStringLiteral("Connection refused"));
        return;
    }
    if (m_uploadSize > 0) {
        if (m_canned.stage == CannedReply::Stage::stallUpload) {
            Q_EMIT uploadProgress(m_uploadSize / 2, m_uploadSize);
            return;
        }
        Q_EMIT uploadProgress(m_uploadSize, m_uploadSize);
    }
    Q_EMIT requestSent();
    if (m_canned.stage == CannedReply::Stage::hangAfterSending)
        return;
    QTimer::singleShot(m_canned.delayMs, this, &FakeReply::answer);
}

void FakeReply::answer() {
    if (isFinished())
        return;
    if (m_canned.networkError != NoError) {
        fail(m_canned.networkError, QStringLiteral("Remote host closed the connection"));
        return;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_canned.status);
    for (const auto& [name, value] : m_canned.headers)
        setRawHeader(name, value);
    Q_EMIT metaDataChanged();
    if (m_canned.stage == CannedReply::Stage::stallBody) {
        deliver(m_canned.body.left(m_canned.body.size() / 2));
        return;
    }
    deliver(m_canned.body);
    if (m_canned.status < 200 || m_canned.status > 299) {
        const NetworkError error = errorForStatus(m_canned.status);
        setError(error, QStringLiteral("Server replied with status %1").arg(m_canned.status));
        Q_EMIT errorOccurred(error);
    }
    end();
}

void FakeReply::deliver(const QByteArray& chunk) {
    if (chunk.isEmpty())
        return;
    m_content += chunk;
    m_received += chunk.size();
    Q_EMIT readyRead();
    Q_EMIT downloadProgress(m_received, m_canned.body.size());
}

void FakeReply::fail(NetworkError error, const QString& text) {
    setError(error, text);
    Q_EMIT errorOccurred(error);
    end();
}

void FakeReply::end() {
    setFinished(true);
    Q_EMIT finished();
}

void FakeReply::abort() {
    if (isFinished())
        return;
    fail(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 FakeReply::bytesAvailable() const {
    return m_content.size() - m_offset + QNetworkReply::bytesAvailable();
}

qint64 FakeReply::readData(char* data, qint64 maxSize) {
    const qint64 count = qMin(maxSize, m_content.size() - m_offset);
    if (count <= 0)
        return isFinished() ? -1 : 0;
    memcpy(data, m_content.constData() + m_offset, static_cast<size_t>(count));
    m_offset += count;
    return count;
}
