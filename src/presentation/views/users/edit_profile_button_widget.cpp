#include "presentation/views/users/edit_profile_button_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

namespace {
constexpr int kInnerMargin = 9;
} // namespace

const QColor EditProfileButtonWidget::plainCircle = AppColors::groundGrey;
const QColor EditProfileButtonWidget::plainPencil = AppColors::darkGrey;

EditProfileButtonWidget::EditProfileButtonWidget(bool highlighted, std::function<void()> onTap,
                                                 QWidget* parent)
    : RoundIconWidget(modelFor(highlighted, std::move(onTap)), diameter, kInnerMargin, parent),
      m_highlighted(highlighted) {
    setObjectName(QStringLiteral("editUserButton"));
    setFocusPolicy(Qt::NoFocus);
}

IconButtonViewModel EditProfileButtonWidget::modelFor(bool highlighted, std::function<void()> onTap) {
    if (highlighted)
        return {AppSvg::edit(QColor(Qt::black)), std::move(onTap), QColor(Qt::white)};
    return {AppSvg::edit(plainPencil), std::move(onTap), plainCircle};
}

void EditProfileButtonWidget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setModel(modelFor(highlighted, model().onTap));
}
