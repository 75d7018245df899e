#include "presentation/views/home/my_profile_widget.h"

#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/role_badge_widget.h"
#include "presentation/common_widgets/user_avatar_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/user_roles_to_string.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kNameWidth = 147;
constexpr int kBadgeLeft = 27;
constexpr int kBadgeBottom = 4;
} // namespace

MyProfileWidget::MyProfileWidget(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("myProfile"));
    setFixedHeight(cardHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 14, 0);
    row->setSpacing(12);

    m_avatar = new UserAvatarWidget(cardHeight, ImageQuality::low, this);
    row->addWidget(m_avatar);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    m_role = new QLabel(this);
    m_role->setObjectName(QStringLiteral("profileRole"));
    TextStyles::apply(m_role, TextStyles::avenir12().bold().withWeight(QFont::Medium));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFixedWidth(kNameWidth);
    TextStyles::apply(m_name, TextStyles::avenir16().bold().withWeight(QFont::Bold));
    column->addWidget(m_role);
    column->addWidget(m_name);
    column->addStretch(1);
    row->addLayout(column, 1);

    m_menu = new DropDownMenuWidget({}, std::nullopt, this);
    m_menu->setObjectName(QStringLiteral("profileMenu"));
    m_menu->setFixedSize(menuSize, menuSize);
    m_menu->setQuarterTurns(1);
    row->addWidget(m_menu, 0, Qt::AlignVCenter);

    m_badge = new RoleBadgeWidget(std::nullopt, this);
    retranslate();
}

void MyProfileWidget::setUser(const std::optional<CurrentUser>& user) {
    m_userRole = user ? user->role() : std::nullopt;
    m_hasRole = user && user->role().has_value();
    m_avatar->setUser(m_userRole, user ? user->profilePicture() : std::nullopt);
    m_badge->setRole(m_userRole);
    const QString name = user && user->username() ? *user->username() : QString();
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, kNameWidth));
    m_name->setToolTip(name);
    retranslate();
}

void MyProfileWidget::retranslate() {
    m_role->setVisible(m_hasRole);
    m_role->setText(m_hasRole ? userRoleToText(m_userRole).toUpper() : QString());
    m_menu->setElements({
        {.title = translate("change_language"),
         .action = [this] { if (m_args.onChangeLanguage) m_args.onChangeLanguage(); },
         .icon = AppSvg::changeLanguage()},
        {.title = translate("logout"),
         .action = [this] { if (m_args.onLogout) m_args.onLogout(); },
         .icon = AppSvg::logout()},
    });
}

void MyProfileWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_badge->move(kBadgeLeft, height() - kBadgeBottom - RoleBadgeWidget::size);
    m_badge->raise();
}

void MyProfileWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), cardHeight / 2.0, cardHeight / 2.0);
    painter.fillPath(pill, AppColors::groundGrey);
}

void MyProfileWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
