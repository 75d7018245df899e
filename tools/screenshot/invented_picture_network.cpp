#include "invented_picture_network.h"

#include "invented_picture_reply.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

QByteArray InventedPictureNetwork::pictureFor(const QUrl& address) {
    const QByteArray seed = QCryptographicHash::hash(address.path().toUtf8(), QCryptographicHash::Md5);
    const auto at = [&seed](int index) { return int(quint8(seed.at(index % seed.size()))); };
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A workshop wall, a machine part in front of it and its shadow.
    QLinearGradient wall(0, 0, 0, 600);
    wall.setColorAt(0, QColor::fromHsv(at(0) * 360 / 256, 40, 200));
    wall.setColorAt(1, QColor::fromHsv(at(1) * 360 / 256, 60, 90));
    painter.fillRect(image.rect(), wall);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(QRectF(180 + at(2) % 120, 430, 420, 90));
    painter.setBrush(QColor::fromHsv(at(3) * 360 / 256, 160, 170));
    painter.drawRoundedRect(QRectF(220 + at(4) % 100, 160 + at(5) % 60, 340, 260), 30, 30);
    painter.setBrush(QColor::fromHsv(at(6) * 360 / 256, 90, 230));
    painter.drawEllipse(QPointF(390 + at(7) % 100, 290 + at(8) % 40), 70 + at(9) % 30, 70 + at(9) % 30);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawEllipse(QPointF(390 + at(7) % 100, 290 + at(8) % 40), 18, 18);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QNetworkReply* InventedPictureNetwork::createRequest(Operation, const QNetworkRequest& request, QIODevice*) {
    return new InventedPictureReply(request, pictureFor(request.url()), this);
}
