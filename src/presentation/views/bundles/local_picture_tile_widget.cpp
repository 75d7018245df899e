#include "presentation/views/bundles/local_picture_tile_widget.h"

#include "presentation/common_widgets/authorized_image_decoder.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/views/bundles/picture_tile_painter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>

namespace {
const QColor kPictureGround = AppColors::paleGrey;
const QColor kFocusBorder = AppColors::accentYellow;
constexpr int kFocusBorderWidth = 3;
// Larger files are not read for a thumbnail (the server refuses them as well).
constexpr qint64 kMaxThumbnailFileBytes = 200LL * 1024 * 1024;

QImage decodeFile(const QString& path, QSize target) {
    QFile file(path);
    // The size is tested before opening because readAll() takes the whole file into memory. A file
    // of exactly 200 MiB is still read; a larger or unreadable one gives a null image.
    if (file.size() > kMaxThumbnailFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return AuthorizedImageDecoder::decode(file.readAll(), target, ImageFit::cover);
}
} // namespace

LocalPictureTileWidget::LocalPictureTileWidget(QString path, QWidget* parent)
    : QWidget(parent), m_path(std::move(path)) {
    setObjectName(QStringLiteral("localPictureTile"));
    setFixedSize(tileSize);
    // Clicking a tile selects it for the Delete key; Tab stops at its close button instead.
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(name());
    setAccessibleName(name());
    m_delete = new CloseButtonWidget(
        deleteButtonSize, [this] { Q_EMIT deleteRequested(); }, this);
    m_delete->setObjectName(QStringLiteral("tileDeleteButton"));
    const QRect picture = pictureRect();
    // The picture spans columns 6 to 158, so the button starts at 158 - 23 + 1 - 4 = 132 and
    // leaves 4 pixels free at the right, as at the top.
    m_delete->move(picture.right() - deleteButtonSize + 1 - 4, picture.top() + 4);
    startDecoding();
}

QString LocalPictureTileWidget::name() const {
    return QFileInfo(m_path).fileName();
}

QRect LocalPictureTileWidget::pictureRect() const {
    return {(tileSize.width() - pictureSize.width()) / 2, 0, pictureSize.width(), pictureSize.height()};
}

void LocalPictureTileWidget::startDecoding() {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Decodes in device pixels so the picture stays sharp on dense screens: at a ratio of 2 the
    // 153 by 110 area asks for 306 by 220.
    const QSize target = (QSizeF(pictureSize) * ratio).toSize();
    // Only copied on the worker; the result is handed over on the interface thread, where the
    // guard tells whether the tile is still there.
    const QPointer<LocalPictureTileWidget> guard(this);
    const QString path = m_path;
    QThreadPool::globalInstance()->start([guard, path, target] {
        const QImage image = decodeFile(path, target);
        const auto deliver = [guard, image] {
            // A failed decode ends here: the placeholder stays and thumbnailReady() is not
            // emitted.
            if (!guard || image.isNull())
                return;
            guard->m_thumbnail = image;
            guard->update();
            Q_EMIT guard->thumbnailReady();
        };
        // The call is posted to the application object, which lives on the interface thread, and
        // not to the tile, which may be destroyed while the worker runs.
        QMetaObject::invokeMethod(qApp, deliver, Qt::QueuedConnection);
    });
}

bool LocalPictureTileWidget::event(QEvent* event) {
    // The focus border follows the focus of the tile and of its close button.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

void LocalPictureTileWidget::keyPressEvent(QKeyEvent* event) {
    // Key presses that the close button does not handle travel up to the tile, so they are handled
    // here too.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        event->accept();
        Q_EMIT deleteRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LocalPictureTileWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect picture = pictureRect();
    const QPainterPath clip = PictureTilePainter::pictureArea(picture);
    painter.fillPath(clip, kPictureGround);
    // The clip must end with the picture; without the save and restore it would also cut off the
    // name, which lies outside the area.
    painter.save();
    painter.setClipPath(clip);
    if (m_thumbnail.isNull()) {
        AppSvg::noImagePlaceholder().paint(painter, QRectF(picture.adjusted(30, 20, -30, -20)));
    } else {
        // Cover: the picture fills the area, its overflow cut off evenly.
        const QSizeF shown =
            QSizeF(m_thumbnail.size()).scaled(QSizeF(picture.size()), Qt::KeepAspectRatioByExpanding);
        // An image of 400 by 200 is scaled to 220 by 110 to fill the area; centring it lets the
        // clip take 33.5 from each side.
        QRectF target(QPointF(), shown);
        target.moveCenter(QRectF(picture).center());
        painter.drawImage(target, m_thumbnail);
    }
    painter.restore();
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == this || isAncestorOf(focused))) {
        painter.setPen(QPen(kFocusBorder, kFocusBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its outline, so moving the outline in by half the width, 1.5, keeps
        // the whole border within the picture area.
        const qreal inset = kFocusBorderWidth / 2.0;
        painter.drawRoundedRect(QRectF(picture).adjusted(inset, inset, -inset, -inset), pictureRadius,
                                pictureRadius);
    }

    PictureTilePainter::paintName(painter, name(), picture.bottom() + 1, tileSize.width());
}
