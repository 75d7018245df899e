#include "presentation/common_widgets/language_flag_button.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

LanguageFlagButton::LanguageFlagButton(const QString& asset, const QString& languageName, int size, QWidget* parent)
    : QAbstractButton(parent), m_flag(asset), m_size(size) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(size, size);
    setAccessibleName(languageName);
}

void LanguageFlagButton::setCurrent(bool current) {
    m_current = current;
    update();
}

void LanguageFlagButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LanguageFlagButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    painter.save();
    painter.setClipPath(clip);
    painter.drawPixmap(box.toRect(), m_flag);
    painter.restore();
    if (m_current) {
        painter.setPen(QPen(Qt::black, 3));
        painter.drawRoundedRect(box, 10, 10);
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::darkGrey, 1.5, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }
}
