#include "test_images.h"

#include <QBuffer>
#include <QPainter>

std::string TestImages::encoded(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

std::string TestImages::tagged(int width, int height, QRgb colour, const QColorSpace& space,
                               const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setColorSpace(space);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

QImage TestImages::decode(const std::string& bytes) {
    return QImage::fromData(QByteArray::fromStdString(bytes));
}
