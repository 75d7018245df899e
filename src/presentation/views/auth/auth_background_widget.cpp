#include "presentation/views/auth/auth_background_widget.h"

#include <QPainter>
#include <QPainterPath>

const QColor AuthBackgroundWidget::panelColor = QColor::fromRgba(0xFFF3C644);

AuthBackgroundWidget::AuthBackgroundWidget(QWidget* child, QWidget* parent)
    : QWidget(parent), m_picture(QStringLiteral(":/res/assets/images/employee.png")) {
    setObjectName(QStringLiteral("authBackground"));
    setChild(child);
}

void AuthBackgroundWidget::setChild(QWidget* child) {
    if (m_child == child)
        return;
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->setGeometry(panelRect());
        m_child->show();
    }
}

QRect AuthBackgroundWidget::panelRect() const {
    return {width() - panelInset - panelWidth, 0, panelWidth, std::max(0, height() - panelInset)};
}

QRect AuthBackgroundWidget::pictureRect() const {
    if (m_picture.isNull() || m_picture.height() == 0)
        return {};
    const int pictureWidth = qRound(qreal(m_picture.width()) * height() / m_picture.height());
    return {0, 0, pictureWidth, height()};
}

QPainterPath AuthBackgroundWidget::panelPath() const {
    const QRectF box(panelRect());
    // Radii too large for the box shrink together until they fit, as in CSS: here the two
    // bottom radii share the panel's width.
    const qreal scale = std::min({1.0, box.width() / (2 * bottomRadius), box.height() / bottomRadius});
    const qreal radius = bottomRadius * scale;
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.bottom() - radius);
    path.arcTo(QRectF(box.right() - 2 * radius, box.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    path.lineTo(box.left() + radius, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    path.closeSubpath();
    return path;
}

void AuthBackgroundWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(panelRect());
}

void AuthBackgroundWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillPath(panelPath(), panelColor);
    if (!m_picture.isNull())
        painter.drawPixmap(pictureRect(), m_picture);
}
