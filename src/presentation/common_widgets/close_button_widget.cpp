#include "presentation/common_widgets/close_button_widget.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/constants/app_constants/app_svg.h"

CloseButtonWidget::CloseButtonWidget(std::optional<int> size, std::function<void()> action, QWidget* parent)
    : RoundIconWidget(IconButtonViewModel{AppSvg::xIcon(), std::move(action), std::nullopt}, size,
                      std::nullopt, parent) {
    setObjectName(QStringLiteral("closeButton"));
}

void CloseButtonWidget::activate() {
    if (model().onTap) {
        RoundIconWidget::activate();
        return;
    }
    if (auto* route = DialogRoute::of(this))
        route->dismiss();
}
