#include "presentation/common_widgets/filter_toggle_button.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QEvent>
#include <algorithm>

const QColor FilterToggleButton::closedColor = AppColors::darkGrey;

FilterToggleButton::FilterToggleButton(std::function<void()> onToggle, QWidget* parent)
    : RoundIconWidget({SvgPicture(AppSvg::filter().resource(), QColor(Qt::white), SvgPicture::Fit::Contain, iconSize),
                       std::move(onToggle), closedColor},
                      size, (size - iconSize.width()) / 2, parent) {
    setObjectName(QStringLiteral("filterButton"));
}

void FilterToggleButton::setOpen(bool open) {
    IconButtonViewModel next = model();
    next.color = open ? QColor(Qt::black) : closedColor;
    setModel(next);
}

void FilterToggleButton::followPanel(QWidget* panel) {
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_panel = panel;
    if (m_panel)
        m_panel->installEventFilter(this);
    place();
}

void FilterToggleButton::place() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    int x = parent->width() - right - size;
    if (m_panel && m_panel->isVisible() && m_panel->width() > 1) {
        const int panelLeft = m_panel->mapTo(parent, QPoint(0, 0)).x();
        x = std::min(x, panelLeft - panelGap - size);
    }
    move(x, top);
    raise();
}

bool FilterToggleButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide)
            place();
    }
    return RoundIconWidget::eventFilter(watched, event);
}
