#include "presentation/views/bundles/preview_hover_control.h"

#include "presentation/common_widgets/round_icon_widget.h"

#include <QEvent>
#include <QVBoxLayout>

PreviewHoverControl::PreviewHoverControl(Args args, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content) {
    const bool acts = bool(args.onTap);
    m_anchor = new RoundIconWidget({args.icon, args.onTap, args.iconBackground});
    m_anchor->setFocusPolicy(acts ? Qt::TabFocus : Qt::NoFocus);
    if (!acts)
        m_anchor->setCursor(Qt::ArrowCursor);
    m_hovered = new HoveredIconWidget(m_content, m_anchor, args.placement, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hovered);
    setFixedSize(RoundIconWidget::defaultSize, RoundIconWidget::defaultSize);
}

void PreviewHoverControl::putAway() {
    if (QWidget* popup = m_hovered->popup())
        popup->hide();
}

void PreviewHoverControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        putAway();
    QWidget::changeEvent(event);
}

void PreviewHoverControl::hideEvent(QHideEvent* event) {
    putAway();
    QWidget::hideEvent(event);
}
