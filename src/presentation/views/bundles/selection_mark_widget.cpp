#include "presentation/views/bundles/selection_mark_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QPainter>

namespace {
const QColor kMarked = AppColors::solvedGreen;
const QColor kUnmarked = AppColors::withAlpha(AppColors::darkGrey, 0x99);
} // namespace

SelectionMarkWidget::SelectionMarkWidget(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("selectionMark"));
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    // The tile is the keyboard's stop; Space there changes the mark.
    setFocusPolicy(Qt::NoFocus);
}

void SelectionMarkWidget::setMarked(bool marked) {
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

void SelectionMarkWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintMark(painter, QRectF(rect()), m_marked);
}

void SelectionMarkWidget::paintMark(QPainter& painter, const QRectF& box, bool marked) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(marked ? kMarked : kUnmarked);
    painter.drawEllipse(box);
    if (marked) {
        AppSvg::checkIcon(Qt::white).paint(painter, box.adjusted(4, 4, -4, -4));
    } else {
        painter.setBrush(Qt::white);
        painter.drawEllipse(box.center(), 2.5, 2.5);
    }
    painter.restore();
}
