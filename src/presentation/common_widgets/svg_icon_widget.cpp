#include "presentation/common_widgets/svg_icon_widget.h"

#include <QPainter>

SvgIconWidget::SvgIconWidget(SvgPicture picture, QSize size, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_size(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(m_size);
}

void SvgIconWidget::setPicture(SvgPicture picture) {
    m_picture = std::move(picture);
    update();
}

void SvgIconWidget::setIconSize(QSize size) {
    m_size = size;
    setFixedSize(m_size);
    update();
}

void SvgIconWidget::setQuarterTurns(int turns) {
    m_quarterTurns = ((turns % 4) + 4) % 4;
    update();
}

void SvgIconWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_quarterTurns != 0) {
        painter.translate(rect().center());
        painter.rotate(90.0 * m_quarterTurns);
        painter.translate(-rect().center());
    }
    m_picture.paint(painter, QRectF(rect()));
}
