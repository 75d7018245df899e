#include "presentation/common_widgets/simple_button_widget.h"

#include "presentation/constants/app_constants/text_styles.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

SimpleButtonWidget::SimpleButtonWidget(Args args, QWidget* parent)
    : QAbstractButton(parent), m_args(std::move(args)) {
    setText(m_args.label);
    setFont(TextStyles::avenir20().font);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(m_args.width ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_args.width)
        setFixedWidth(*m_args.width);
    setFixedHeight(height);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_args.disabled && m_args.onTap)
            m_args.onTap();
    });
    setDisabled(m_args.disabled);
}

void SimpleButtonWidget::setLabel(const QString& label) {
    m_args.label = label;
    setText(label);
    updateGeometry();
}

void SimpleButtonWidget::setColors(const QColor& color, const QColor& textColor) {
    m_args.color = color;
    m_args.textColor = textColor;
    update();
}

void SimpleButtonWidget::setBorder(bool border) {
    m_args.border = border;
    update();
}

void SimpleButtonWidget::setDisabled(bool disabled) {
    m_args.disabled = disabled;
    // A disabled QWidget gets neither pointer nor keyboard input and gives up the focus.
    setEnabled(!disabled);
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (disabled)
        setHovered(false);
}

QSize SimpleButtonWidget::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {m_args.width.value_or(textWidth + 2 * horizontalPadding + 2 * borderWidth), height};
}

QSize SimpleButtonWidget::minimumSizeHint() const {
    return {m_args.width.value_or(2 * horizontalPadding), height};
}

void SimpleButtonWidget::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (m_args.onHover)
        m_args.onHover(hovered);
}

void SimpleButtonWidget::enterEvent(QEnterEvent* event) {
    if (!m_args.disabled)
        setHovered(true);
    QAbstractButton::enterEvent(event);
}

void SimpleButtonWidget::leaveEvent(QEvent* event) {
    if (!m_args.disabled)
        setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void SimpleButtonWidget::keyPressEvent(QKeyEvent* event) {
    // Enter presses a focused button, as Space does.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SimpleButtonWidget::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void SimpleButtonWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

void SimpleButtonWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void SimpleButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_args.border ? borderWidth / 2.0 : 0.0;
    const QRectF pill = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::min<qreal>(cornerRadius, pill.height() / 2);
    QPainterPath path;
    path.addRoundedRect(pill, radius, radius);
    painter.fillPath(path, m_args.color);
    if (m_args.border) {
        painter.setPen(QPen(Qt::black, borderWidth));
        painter.drawPath(path);
    }
    painter.setPen(m_args.textColor);
    painter.setFont(font());
    const QRect textBox = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}
