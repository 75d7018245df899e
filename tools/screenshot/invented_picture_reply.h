#pragma once

#include <QNetworkReply>

// A finished reply with a body, as the network would deliver it (200, content type and length).
class InventedPictureReply : public QNetworkReply {
    Q_OBJECT
public:
    InventedPictureReply(const QNetworkRequest& request, QByteArray body, QObject* parent = nullptr);

    void abort() override {}
    qint64 bytesAvailable() const override { return m_body.size() - m_offset + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};
