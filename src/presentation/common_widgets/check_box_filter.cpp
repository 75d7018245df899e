#include "presentation/common_widgets/check_box_filter.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

const QColor CheckBoxFilter::borderColor = AppColors::paleGrey;
const QColor CheckBoxFilter::hoverDot = AppColors::darkGrey;
const QColor CheckBoxFilter::checkedDot = AppColors::midGrey;
const QColor CheckBoxFilter::focusColor = AppColors::darkGrey;

CheckBoxFilter::CheckBoxFilter(QWidget* label, std::function<void()> action, bool checked, QWidget* parent)
    : QWidget(parent), m_label(label), m_action(std::move(action)), m_checked(checked) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ringSpace + boxSize + gap, ringSpace, 0, ringSpace);
    row->setSpacing(0);
    if (m_label) {
        row->addWidget(m_label, 1, Qt::AlignVCenter);
        // Moving from the box onto the label sends this widget no leave event.
        m_label->installEventFilter(this);
    }
    setMinimumHeight(boxSize + 2 * ringSpace);
}

QRect CheckBoxFilter::boxRect() const {
    return {ringSpace, (height() - boxSize) / 2, boxSize, boxSize};
}

void CheckBoxFilter::setChecked(bool checked) {
    m_checked = checked;
    update();
}

std::optional<QColor> CheckBoxFilter::dotColor() const {
    if (m_boxHovered)
        return hoverDot;
    if (m_checked)
        return checkedDot;
    return std::nullopt;
}

void CheckBoxFilter::setBoxHovered(bool hovered) {
    if (hovered == m_boxHovered)
        return;
    m_boxHovered = hovered;
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CheckBoxFilter::mouseMoveEvent(QMouseEvent* event) {
    setBoxHovered(boxRect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CheckBoxFilter::leaveEvent(QEvent* event) {
    setBoxHovered(false);
    QWidget::leaveEvent(event);
}

void CheckBoxFilter::mousePressEvent(QMouseEvent* event) {
    m_pressedOnBox = event->button() == Qt::LeftButton && boxRect().contains(event->position().toPoint());
    if (m_pressedOnBox)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void CheckBoxFilter::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = m_pressedOnBox && boxRect().contains(event->position().toPoint());
    m_pressedOnBox = false;
    if (clicked && m_action)
        m_action();
    QWidget::mouseReleaseEvent(event);
}

void CheckBoxFilter::keyPressEvent(QKeyEvent* event) {
    const bool presses =
        event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!presses || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat() && m_action)
        m_action();
}

void CheckBoxFilter::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void CheckBoxFilter::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

bool CheckBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label && event->type() == QEvent::Enter)
        setBoxHovered(false);
    return QWidget::eventFilter(watched, event);
}

void CheckBoxFilter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(boxRect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(borderColor, 2));
    painter.drawPath(path);
    if (const auto dot = dotColor()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*dot);
        painter.drawEllipse(QRectF(boxRect()).adjusted(dotInset, dotInset, -dotInset, -dotInset));
    }
    if (hasFocus()) {
        painter.setPen(QPen(focusColor, focusRing));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(boxRect()).adjusted(-focusRing, -focusRing, focusRing, focusRing), 9, 9);
    }
}
