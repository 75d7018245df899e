#include "presentation/common_widgets/round_icon_widget.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

const QColor RoundIconWidget::hoverHighlight = QColor::fromRgba(0x1F000000);

RoundIconWidget::RoundIconWidget(IconButtonViewModel model, std::optional<int> size,
                                 std::optional<int> innerMargin, QWidget* parent)
    : QAbstractButton(parent), m_model(std::move(model)), m_diameter(size.value_or(defaultSize)),
      m_innerMargin(innerMargin.value_or(std::max(0, m_diameter * defaultInnerMargin / defaultSize))) {
    setFixedSize(m_diameter, m_diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { activate(); });
}

void RoundIconWidget::setModel(IconButtonViewModel model) {
    m_model = std::move(model);
    update();
}

void RoundIconWidget::activate() {
    if (m_model.onTap)
        m_model.onTap();
}

void RoundIconWidget::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RoundIconWidget::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool RoundIconWidget::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= m_diameter * m_diameter / 4.0;
}

void RoundIconWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF circle(0, 0, m_diameter, m_diameter);
    painter.setBrush(m_model.color.value_or(QColor(Qt::white)));
    painter.drawEllipse(circle);
    if (m_hovered || hasFocus()) {
        painter.setBrush(hoverHighlight);
        painter.drawEllipse(circle);
    }
    m_model.icon.paint(painter,
                       circle.adjusted(m_innerMargin, m_innerMargin, -m_innerMargin, -m_innerMargin));
}

void RoundIconWidget::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
