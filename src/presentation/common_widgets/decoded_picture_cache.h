#pragma once

#include "presentation/common_widgets/image_fit.h"

#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the grids as they are painted: decoded at the tile's size in device pixels
// (and finished, say with rounded corners), kept by address, size, fit and finish within a byte
// budget, the least recently painted going first. One for the program, beside the encoded bytes
// of AuthorizedImageLoader, which owns it.
class DecodedPictureCache {
public:
    static constexpr qsizetype defaultBudget = 32LL * 1024 * 1024;

    explicit DecodedPictureCache(qsizetype budgetBytes = defaultBudget);

    static QString keyOf(const QString& address, QSize pixels, ImageFit fit, const QString& finish);

    // Null when not kept; a hit counts as recently used.
    QImage find(const QString& key);
    bool contains(const QString& key) const { return m_images.contains(key); }
    void insert(const QString& key, const QImage& image);
    // Every picture decoded from `address`, at any size.
    void evictAddress(const QString& address);
    void clear() { m_images.clear(); }
    // A smaller budget drops the least recently painted at once.
    void setBudget(qsizetype budgetBytes) { m_images.setMaxCost(budgetBytes); }

    qsizetype bytes() const { return m_images.totalCost(); }
    qsizetype budget() const { return m_images.maxCost(); }
    qsizetype count() const { return m_images.size(); }

private:
    QCache<QString, QImage> m_images;
};
