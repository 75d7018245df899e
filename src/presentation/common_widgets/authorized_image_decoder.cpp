#include "presentation/common_widgets/authorized_image_decoder.h"

#include <QBuffer>
#include <QImageReader>

bool AuthorizedImageDecoder::acceptable(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= maxSide && size.height() <= maxSide &&
           qint64(size.width()) * size.height() <= maxPixels;
}

QSize AuthorizedImageDecoder::scaledSize(QSize source, QSize target, ImageFit fit) {
    if (source.isEmpty() || target.isEmpty())
        return source;
    const QSize scaled =
        source.scaled(target, fit == ImageFit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    if (scaled.width() >= source.width() || scaled.height() >= source.height())
        return source; // enlarging adds no detail; painting stretches it if it must
    return scaled.expandedTo(QSize(1, 1));
}

QImage AuthorizedImageDecoder::decode(const QByteArray& bytes, QSize target, ImageFit fit) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMb);
    reader.setAutoTransform(true);

    const QSize stored = reader.size(); // from the header, before any pixel
    if (stored.isValid()) {
        if (!acceptable(stored))
            return {};
        // The scaled size applies before the orientation is turned upright, so it is computed
        // upright and turned back.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize upright = turned ? stored.transposed() : stored;
        const QSize wanted = scaledSize(upright, target, fit);
        if (wanted != upright)
            reader.setScaledSize(turned ? wanted.transposed() : wanted);
        return reader.read();
    }

    // A format that does not tell its size up front: the allocation cap guards the decoding.
    const QImage image = reader.read();
    if (image.isNull() || !acceptable(image.size()))
        return {};
    const QSize wanted = scaledSize(image.size(), target, fit);
    return wanted == image.size() ? image
                                  : image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
