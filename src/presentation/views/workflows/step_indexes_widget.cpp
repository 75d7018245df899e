#include "presentation/views/workflows/step_indexes_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QPainter>

const QColor StepIndexesWidget::selectedColor = QColor::fromRgba(0xFFFF8A00);
const QColor StepIndexesWidget::idleColor = AppColors::midGrey;

StepIndexesWidget::StepIndexesWidget(int number, bool selected, QWidget* parent)
    : QWidget(parent), m_number(number), m_selected(selected) {
    setObjectName(QStringLiteral("stepIndex"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StepIndexesWidget::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void StepIndexesWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selectedColor);
    } else {
        painter.setPen(QPen(idleColor, 2));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(circle);
    painter.setFont(TextStyles::avenir16().font);
    painter.setPen(m_selected ? QColor(Qt::white) : idleColor);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}
