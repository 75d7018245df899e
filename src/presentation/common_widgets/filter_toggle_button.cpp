#include "presentation/common_widgets/filter_toggle_button.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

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

void FilterToggleButton::place() {
    if (parentWidget())
        move(parentWidget()->width() - right - size, top);
    raise();
}
