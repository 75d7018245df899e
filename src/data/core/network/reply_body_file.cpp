#include "data/core/network/reply_body_file.h"

#include <QNetworkReply>

ReplyBodyFile::ReplyBodyFile(QNetworkReply* reply, QString path) : m_reply(reply), m_file(std::move(path)) {
    if (reply)
        connect(reply, &QNetworkReply::readyRead, this, &ReplyBodyFile::onReadyRead);
}

void ReplyBodyFile::onReadyRead() {
    if (!m_reply || m_state == State::keptInReply || m_state == State::failed)
        return;
    if (m_state == State::undecided) {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        if (status.toInt() < 200 || status.toInt() > 299) {
            m_state = State::keptInReply;
            return;
        }
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fail(m_file.errorString());
            return;
        }
        m_state = State::writing;
    }
    const QByteArray chunk = m_reply->readAll();
    if (!chunk.isEmpty() && m_file.write(chunk) != chunk.size())
        fail(m_file.errorString());
}

void ReplyBodyFile::finish() {
    onReadyRead();
    if (m_state == State::writing && !m_file.flush())
        fail(m_file.errorString());
    m_file.close();
}

void ReplyBodyFile::fail(const QString& reason) {
    m_state = State::failed;
    m_error = QStringLiteral("cannot write the reply into %1: %2").arg(m_file.fileName(), reason);
    m_file.close();
    // Later, not from inside the reply's own signal: aborting ends the request at once.
    if (m_reply)
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
