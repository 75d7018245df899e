#include "presentation/views/auth/auth_background_widget.h"

#include <QPainter>
#include <QPainterPath>

const QColor AuthBackgroundWidget::panelColor = QColor::fromRgba(0xFFF3C644);

AuthBackgroundWidget::AuthBackgroundWidget(QWidget* child, QWidget* parent)
    : QWidget(parent),
      m_decoding(std::async(std::launch::async, [] { return QImage(QStringLiteral(":/res/assets/images/employee.png")); })) {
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

const QPixmap& AuthBackgroundWidget::picture() const {
    if (m_decoding.valid())
        m_picture = QPixmap::fromImage(m_decoding.get());
    return m_picture;
}

QRect AuthBackgroundWidget::pictureRect() const {
    const QPixmap& shown = picture();
    if (shown.isNull() || shown.height() == 0)
        return {};
    const int pictureWidth = qRound(qreal(shown.width()) * height() / shown.height());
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
    if (!picture().isNull())
        painter.drawPixmap(pictureRect(), picture());
}
