#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// A vector picture from the assets, optionally tinted: the tint replaces the colour of
// every drawn pixel and keeps its coverage. Renderings are shared through SvgRenderCache.
class SvgPicture {
public:
    enum class Fit { Contain, Cover };

    SvgPicture() = default;
    SvgPicture(QString resource, std::optional<QColor> tint = std::nullopt, Fit fit = Fit::Contain,
               std::optional<QSize> fixedSize = std::nullopt);

    const QString& resource() const { return m_resource; }
    const std::optional<QColor>& tint() const { return m_tint; }
    Fit fit() const { return m_fit; }
    // A size the picture always has, whatever box it is given.
    const std::optional<QSize>& fixedSize() const { return m_fixedSize; }
    bool isValid() const;

    // The picture drawn into an image of `size` logical pixels (device pixels = size × dpr).
    QImage render(const QSize& size, qreal devicePixelRatio = 1.0) const;
    void paint(QPainter& painter, const QRectF& box) const;

    bool operator==(const SvgPicture&) const = default;

private:
    QString cacheKey(const QSize& devicePixels, qreal devicePixelRatio) const;
    // The picture fitted into a box of `boxSize` logical pixels at `ratio`.
    QImage layer(const QSizeF& boxSize, qreal ratio) const;

    QString m_resource;
    std::optional<QColor> m_tint;
    Fit m_fit = Fit::Contain;
    std::optional<QSize> m_fixedSize;
};
