#include "presentation/views/home/child_expanded_button_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/utils/size_adapter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kRadius = 30;
constexpr int kPadding = 5;
constexpr int kGap = 12;
constexpr qreal kDimmed = 0.6;
} // namespace

ChildExpandedButtonWidget::ChildExpandedButtonWidget(ExpandableButtonViewModel model, bool isSelected,
                                                     QWidget* parent)
    : QAbstractButton(parent), m_model(std::move(model)), m_selected(isSelected) {
    setObjectName(QStringLiteral("childSectionButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(boxHeight);
    setText(m_model.title().value_or(QString()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChildExpandedButtonWidget::setModel(ExpandableButtonViewModel model) {
    m_model = std::move(model);
    setText(m_model.title().value_or(QString()));
    update();
}

void ChildExpandedButtonWidget::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QColor ChildExpandedButtonWidget::backgroundColor() const {
    if (m_selected)
        return m_model.selectedColor().value_or(AppColors::groundGrey);
    return m_model.unselectedColor().value_or(Qt::white);
}

QColor ChildExpandedButtonWidget::accent() const {
    QColor colour = m_model.accentColor().value_or(Qt::black);
    if (!m_selected)
        colour.setAlphaF(colour.alphaF() * kDimmed);
    return colour;
}

QSize ChildExpandedButtonWidget::sizeHint() const {
    return {kPadding + circleSize + kGap + SizeAdapter::scaledW(titleWidthScaled) + kPadding, boxHeight};
}

void ChildExpandedButtonWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ChildExpandedButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), std::min<qreal>(kRadius, height() / 2.0), std::min<qreal>(kRadius, height() / 2.0));
    painter.fillPath(box, backgroundColor());
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::darkGrey, 1.5, Qt::DotLine));
        painter.drawPath(box);
    }

    const QRectF circle(kPadding, (height() - circleSize) / 2.0, circleSize, circleSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent());
    painter.drawEllipse(circle);
    if (m_model.icon()) {
        SvgPicture icon(m_model.icon()->resource(), QColor(Qt::white), m_model.icon()->fit());
        icon.paint(painter, circle.adjusted(7, 7, -7, -7));
    }

    const TextStyle style = TextStyles::avenir16();
    painter.setFont(style.font);
    painter.setPen(accent());
    const QRectF titleBox(circle.right() + kGap, 0, SizeAdapter::scaledW(titleWidthScaled), height());
    const QString title = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(titleBox.width()));
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);
}
