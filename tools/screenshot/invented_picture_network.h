#pragma once

#include <QNetworkAccessManager>

// Answers every picture request of the screenshot scenes with a picture drawn here, different
// for every address, so scenes show pictures without a server. Nothing leaves the process.
class InventedPictureNetwork : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // A landscape picture for `address`: colours and shapes follow the address's path.
    static QByteArray pictureFor(const QUrl& address);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
