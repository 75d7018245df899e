#include "presentation/views/auth/eye_widget.h"

#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/views/auth/closing_animated_line.h"
#include "presentation/views/auth/starting_animated_line.h"

#include <QMouseEvent>
#include <QPainter>

EyeWidget::EyeWidget(std::function<void(bool)> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("eyeWidget"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    showLine();
}

void EyeWidget::showLine() {
    // A new line each time, so that every tap plays its animation from the start.
    delete m_line;
    if (m_isVisible)
        m_line = new StartingAnimatedLine(this);
    else
        m_line = new ClosingAnimatedLine(this);
    m_line->setGeometry(rect());
    m_line->show();
}

void EyeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const SvgPicture eye =
        m_isVisible ? AppSvg::eyeIcon(Qt::black) : SvgPicture(AppSvg::path(QStringLiteral("eye_icon.svg")));
    eye.paint(painter, QRectF(rect()));
}

void EyeWidget::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void EyeWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!tapped)
        return;
    m_isVisible = !m_isVisible;
    showLine();
    update();
    if (m_onTap)
        m_onTap(m_isVisible);
}
