#include "presentation/common_widgets/user_avatar_widget.h"

#include "presentation/common_widgets/authorized_image.h"
#include "presentation/common_widgets/role_badge_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QPainter>
#include <QPainterPath>

UserAvatarWidget::UserAvatarWidget(int diameter, ImageQuality quality, QWidget* parent)
    : QWidget(parent), m_quality(quality) {
    setObjectName(QStringLiteral("userAvatar"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UserAvatarWidget::setUser(std::optional<UserRole> role, std::optional<QString> pictureUrl) {
    m_role = role;
    const bool hasPicture = pictureUrl && !pictureUrl->isEmpty();
    if (!hasPicture) {
        delete m_picture;
        m_picture = nullptr;
    } else if (!m_picture) {
        m_picture = new AuthorizedImage(*pictureUrl, ImageFit::cover, m_quality, this);
        m_picture->setCircular(true);
        m_picture->setGeometry(innerRect());
        m_picture->show();
    } else {
        m_picture->setUrl(*pictureUrl);
    }
    update();
}

QColor UserAvatarWidget::ringColor() const {
    return RoleBadgeWidget::ringColor(m_role);
}

QRect UserAvatarWidget::innerRect() const {
    return rect().adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
}

void UserAvatarWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_picture)
        m_picture->setGeometry(innerRect());
}

void UserAvatarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ringColor());
    painter.drawEllipse(QRectF(rect()));
    painter.setBrush(AppColors::paleGrey);
    painter.drawEllipse(QRectF(innerRect()));
    if (!m_picture) {
        QPainterPath circle;
        circle.addEllipse(QRectF(innerRect()));
        painter.setClipPath(circle);
        AppSvg::userAvatarPlaceholder(SvgPicture::Fit::Cover).paint(painter, QRectF(innerRect()));
    }
}
