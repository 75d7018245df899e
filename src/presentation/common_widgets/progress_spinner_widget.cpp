#include "presentation/common_widgets/progress_spinner_widget.h"

#include "presentation/common_widgets/picture_placeholder.h"

#include <QPainter>

ProgressSpinnerWidget::ProgressSpinnerWidget(QColor color, int diameter, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_diameter(diameter) {
    setObjectName(QStringLiteral("progressSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(diameter, diameter);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

void ProgressSpinnerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn.start();
}

void ProgressSpinnerWidget::hideEvent(QHideEvent* event) {
    m_turn.stop();
    QWidget::hideEvent(event);
}

void ProgressSpinnerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PicturePlaceholder::paintRing(painter, QRectF(rect()), m_color, m_angle);
}
