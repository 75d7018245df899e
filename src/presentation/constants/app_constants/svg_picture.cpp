#include "presentation/constants/app_constants/svg_picture.h"

#include "presentation/constants/app_constants/svg_render_cache.h"

#include <QPainter>
#include <QSvgRenderer>

SvgPicture::SvgPicture(QString resource, std::optional<QColor> tint, Fit fit, std::optional<QSize> fixedSize)
    : m_resource(std::move(resource)), m_tint(std::move(tint)), m_fit(fit), m_fixedSize(fixedSize) {}

bool SvgPicture::isValid() const {
    return !m_resource.isEmpty() && SvgRenderCache::instance().renderer(m_resource)->isValid();
}

QImage SvgPicture::render(const QSize& requested, qreal devicePixelRatio) const {
    const QSize size = m_fixedSize.value_or(requested);
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QString SvgPicture::cacheKey(const QSize& devicePixels, qreal devicePixelRatio) const {
    return QStringLiteral("%1|%2|%3|%4x%5|%6")
        .arg(m_resource, m_tint ? QString::number(m_tint->rgba(), 16) : QStringLiteral("-"))
        .arg(int(m_fit))
        .arg(devicePixels.width())
        .arg(devicePixels.height())
        .arg(devicePixelRatio);
}

QImage SvgPicture::layer(const QSizeF& boxSize, qreal ratio) const {
    const QSize pixels = (boxSize * ratio).toSize();
    if (pixels.isEmpty())
        return {};
    return SvgRenderCache::instance().image(cacheKey(pixels, ratio), [&] {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        const std::shared_ptr<QSvgRenderer> renderer = SvgRenderCache::instance().renderer(m_resource);
        if (!renderer->isValid())
            return image;
        QSizeF drawn = renderer->defaultSize();
        if (drawn.isEmpty())
            drawn = boxSize;
        drawn.scale(boxSize, m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), drawn);
        target.moveCenter(QRectF(QPointF(0, 0), boxSize).center());
        QPainter painter(&image);
        renderer->render(&painter, target);
        if (m_tint) {
            // The tint keeps each drawn pixel's coverage and replaces its colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRectF(QPointF(0, 0), boxSize), *m_tint);
        }
        return image;
    });
}

void SvgPicture::paint(QPainter& painter, const QRectF& givenBox) const {
    QRectF box = givenBox;
    if (m_fixedSize) {
        box = QRectF(QPointF(0, 0), QSizeF(*m_fixedSize));
        box.moveCenter(givenBox.center());
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = layer(box.size(), ratio);
    if (!image.isNull())
        painter.drawImage(box.topLeft(), image);
}
