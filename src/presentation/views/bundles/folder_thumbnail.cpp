#include "presentation/views/bundles/folder_thumbnail.h"

#include <QPainter>
#include <QPainterPath>

FolderThumbnail::FolderThumbnail(QString url, QWidget* parent)
    : AuthorizedImage(std::move(url), ImageFit::cover, ImageQuality::high, parent) {
    setObjectName(QStringLiteral("folderThumbnail"));
    setFixedSize(boxSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The placeholders are drawn square by the base; a mask rounds them. The loaded picture is
    // drawn here with smooth corners, so it needs none.
    connect(this, &AuthorizedImage::stateChanged, this, [this] { applyMask(); });
    applyMask();
}

void FolderThumbnail::applyMask() {
    if (state() == State::loaded) {
        clearMask();
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), radius, radius);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void FolderThumbnail::resizeEvent(QResizeEvent* event) {
    AuthorizedImage::resizeEvent(event);
    applyMask();
}

void FolderThumbnail::paintEvent(QPaintEvent* event) {
    const QImage picture = image();
    if (state() != State::loaded || picture.isNull()) {
        AuthorizedImage::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius, radius);
    painter.setClipPath(rounded);
    QRectF target(QPointF(), QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding));
    target.moveCenter(box.center());
    painter.drawImage(target, picture);
}
