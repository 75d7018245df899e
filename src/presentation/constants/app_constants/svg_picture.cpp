#include "presentation/constants/app_constants/svg_picture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

SvgPicture::SvgPicture(QString resource, std::optional<QColor> tint, Fit fit, std::optional<QSize> fixedSize)
    : m_resource(std::move(resource)), m_tint(std::move(tint)), m_fit(fit), m_fixedSize(fixedSize) {}

bool SvgPicture::isValid() const { return !m_resource.isEmpty() && QSvgRenderer(m_resource).isValid(); }

QImage SvgPicture::render(const QSize& requested, qreal devicePixelRatio) const {
    const QSize size = m_fixedSize.value_or(requested);
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void SvgPicture::paint(QPainter& painter, const QRectF& givenBox) const {
    QSvgRenderer renderer(m_resource);
    if (!renderer.isValid())
        return;
    QRectF box = givenBox;
    if (m_fixedSize) {
        box = QRectF(QPointF(0, 0), QSizeF(*m_fixedSize));
        box.moveCenter(givenBox.center());
    }
    QSizeF drawn = renderer.defaultSize();
    if (drawn.isEmpty())
        drawn = box.size();
    drawn.scale(box.size(), m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), drawn);
    target.moveCenter(box.center());

    if (!m_tint) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        renderer.render(&painter, target);
        painter.restore();
        return;
    }
    // Tinting needs a layer of its own: draw, then fill the drawn pixels with the colour.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        renderer.render(&layerPainter, target.translated(-box.topLeft()));
        layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layerPainter.fillRect(QRectF(QPointF(0, 0), box.size()), *m_tint);
    }
    painter.drawImage(box.topLeft(), layer);
}
