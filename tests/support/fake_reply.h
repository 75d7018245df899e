#pragma once

#include "support/canned_reply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

// A reply of the fake network. Like a real one it never finishes inside the call that made
// it: every step runs from the event loop, and it emits the same signals in the same order
// (socketStartedConnecting, uploadProgress, requestSent, metaDataChanged, readyRead,
// downloadProgress, finished). abort() finishes it at once with OperationCanceledError.
class FakeReply final : public QNetworkReply {
    Q_OBJECT
public:
    FakeReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, qint64 uploadSize,
              CannedReply canned, QObject* parent);

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void connectAndSend();
    void answer();
    void deliver(const QByteArray& chunk);
    void fail(QNetworkReply::NetworkError error, const QString& text);
    void end();

    CannedReply m_canned;
    qint64 m_uploadSize = 0;
    QByteArray m_content;
    qint64 m_offset = 0;
    qint64 m_received = 0;
};
