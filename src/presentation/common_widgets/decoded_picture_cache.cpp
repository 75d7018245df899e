#include "presentation/common_widgets/decoded_picture_cache.h"

#include <QStringList>

namespace {
constexpr QChar kSeparator = u'\n'; // never part of an address
} // namespace

DecodedPictureCache::DecodedPictureCache(qsizetype budgetBytes) : m_images(budgetBytes) {}

QString DecodedPictureCache::keyOf(const QString& address, QSize pixels, ImageFit fit, const QString& finish) {
    return address + kSeparator + QString::number(pixels.width()) + u'x' + QString::number(pixels.height()) +
           kSeparator + (fit == ImageFit::cover ? u'c' : u'f') + kSeparator + finish;
}

QImage DecodedPictureCache::find(const QString& key) {
    const QImage* image = m_images.object(key);
    return image ? *image : QImage();
}

void DecodedPictureCache::insert(const QString& key, const QImage& image) {
    if (image.isNull())
        return;
    m_images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}

void DecodedPictureCache::evictAddress(const QString& address) {
    const QString prefix = address + kSeparator;
    const QList<QString> keys = m_images.keys();
    for (const QString& key : keys)
        if (key.startsWith(prefix))
            m_images.remove(key);
}
