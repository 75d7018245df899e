#include "support/canned_pictures.h"

#include "support/fake_network_access_manager.h"

#include <QBuffer>
#include <QImage>

namespace test_support {

QByteArray jpegOf(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

void servePicture(FakeNetworkAccessManager& network, const QUrl& url, const QByteArray& bytes) {
    CannedReply reply = CannedReply::bytes(200, bytes);
    reply.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg")});
    network.addReply("GET", url.path(QUrl::FullyEncoded), reply);
}

} // namespace test_support
