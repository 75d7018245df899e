#include "presentation/common_widgets/role_badge_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QPainter>

RoleBadgeWidget::RoleBadgeWidget(std::optional<UserRole> role, QWidget* parent) : QWidget(parent), m_role(role) {
    setObjectName(QStringLiteral("roleBadge"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoleBadgeWidget::setRole(std::optional<UserRole> role) {
    m_role = role;
    update();
}

QColor RoleBadgeWidget::ringColor(std::optional<UserRole> role) {
    if (role == UserRole::SUPER_ADMIN)
        return AppColors::superAdminGold;
    if (role == UserRole::ADMIN)
        return AppColors::adminBlack;
    return AppColors::userGrey;
}

void RoleBadgeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_role == UserRole::SUPER_ADMIN) {
        AppSvg::star().paint(painter, box);
    } else if (m_role == UserRole::ADMIN) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(box);
        AppSvg::adminWheel().paint(painter, box.adjusted(2, 2, -2, -2));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::userGrey);
        painter.drawEllipse(box);
    }
}
