#include "presentation/views/bundles/folder_tile_base.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kFocusColor = AppColors::darkGrey;
constexpr qreal kFocusWidth = 2;
constexpr qreal kFocusRadius = 10;
} // namespace

FolderTileBase::FolderTileBase(QWidget* parent) : QWidget(parent) {
    setFixedSize(tileWidth, tileHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QRect FolderTileBase::folderRect() const {
    return QRect(QPoint((tileWidth - folderSize.width()) / 2, 0), folderSize);
}

void FolderTileBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FolderTileBase::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            activate();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void FolderTileBase::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void FolderTileBase::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void FolderTileBase::paintFocusFrame(QPainter& painter) const {
    if (!hasFocus())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusColor, kFocusWidth, Qt::DashLine));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kFocusRadius, kFocusRadius);
    painter.restore();
}
