#include "presentation/views/users/user_widget.h"

#include "presentation/common_widgets/role_badge_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/common_widgets/user_avatar_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/constants/app_utils/date_time_utils.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/user_roles_to_string.h"
#include "presentation/views/users/edit_profile_button_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kTextGap = 12;
constexpr int kIconTextGap = 6;
constexpr int kBadgeLeft = 27;
constexpr int kBadgeBottom = 4;
// Room on the right for the edit button (inside the round end), or just the round end.
constexpr int kEditableRightMargin = 60;
constexpr int kPlainRightMargin = 30;
// The edit button sits where it touches the round end from inside.
constexpr int kEditButtonRight = 17;
constexpr int kInfoTextWidth = UserWidget::infoColumnWidth - UserWidget::infoIconSize - kIconTextGap;

bool isElevatedRole(const std::optional<UserRole>& role) {
    return role == UserRole::ADMIN || role == UserRole::SUPER_ADMIN;
}

QWidget* infoRow(QWidget* parent, SvgIconWidget* icon, QLabel* label) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kIconTextGap);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}
} // namespace

const QColor UserWidget::elevatedBackground = AppColors::paleGrey;
const QColor UserWidget::plainBackground = AppColors::groundGrey;
const QColor UserWidget::infoColor = AppColors::darkGrey;

UserWidget::UserWidget(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("userCard"));
    setFixedHeight(cardHeight);
    setFocusPolicy(Qt::StrongFocus);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, kPlainRightMargin, 0);
    m_row->setSpacing(kTextGap);

    m_avatar = new UserAvatarWidget(cardHeight, ImageQuality::low, this);
    m_row->addWidget(m_avatar);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addStretch(1);
    m_role = new QLabel(this);
    m_role->setObjectName(QStringLiteral("userRole"));
    TextStyles::apply(m_role, TextStyles::avenir12());
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("userName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMinimumWidth(40);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    TextStyles::apply(m_name, TextStyles::avenir16().bold());
    names->addWidget(m_role);
    names->addWidget(m_name);
    names->addStretch(1);
    m_row->addLayout(names, 1);

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("userInfoColumn"));
    info->setFixedWidth(infoColumnWidth);
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(infoLineGap);
    m_activity = new QLabel(this);
    m_activity->setObjectName(QStringLiteral("userLastActivity"));
    m_activity->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_activity, TextStyles::avenir12().withColor(infoColor));
    m_activityRow =
        infoRow(info, new SvgIconWidget(AppSvg::clock(), {infoIconSize, infoIconSize}), m_activity);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("userAppVersion"));
    m_version->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_version, TextStyles::avenir12().withColor(infoColor));
    m_clientIcon = new SvgIconWidget(AppSvg::computer(), {infoIconSize, infoIconSize});
    m_clientIcon->setObjectName(QStringLiteral("userClientIcon"));
    m_versionRow = infoRow(info, m_clientIcon, m_version);
    infoColumn->addStretch(1);
    infoColumn->addWidget(m_activityRow);
    infoColumn->addWidget(m_versionRow);
    infoColumn->addStretch(1);
    m_row->addWidget(info);

    m_badge = new RoleBadgeWidget(std::nullopt, this);
    setCanEdit(m_args.canEdit);
    showUser();
}

void UserWidget::setUser(UserEntity user) {
    m_args.user = std::move(user);
    showUser();
}

void UserWidget::setCanEdit(bool canEdit) {
    m_args.canEdit = canEdit;
    if (canEdit && !m_edit) {
        m_edit = new EditProfileButtonWidget(
            m_elevated, [this] { openEditor(); }, this);
        m_edit->show();
    } else if (!canEdit && m_edit) {
        delete m_edit;
        m_edit = nullptr;
    }
    m_row->setContentsMargins(0, 0, canEdit ? kEditableRightMargin : kPlainRightMargin, 0);
    placeOverlays();
}

void UserWidget::showUser() {
    const UserEntity& user = m_args.user;
    m_elevated = isElevatedRole(user.role);
    m_avatar->setUser(user.role, user.profilePicture);
    m_badge->setRole(user.role);
    if (m_edit)
        m_edit->setHighlighted(m_elevated);
    m_versionRow->setVisible(user.appVersion.has_value());
    m_version->setText(user.appVersion.value_or(QString()));
    m_clientIcon->setPicture(user.mobile.value_or(false) ? AppSvg::phone() : AppSvg::computer());
    m_name->setToolTip(user.username.value_or(QString()));
    elideName();
    retranslate();
    update();
}

void UserWidget::retranslate() {
    const UserEntity& user = m_args.user;
    m_role->setVisible(user.role.has_value());
    m_role->setText(user.role ? userRoleToText(user.role).toUpper() : QString());
    m_activityRow->setVisible(user.lastActivity.has_value());
    if (user.lastActivity) {
        const QString text = translate("last_activity") + QStringLiteral(": ") +
                             DateTimeUtils::formatTimeAgo(*user.lastActivity);
        m_activity->setText(m_activity->fontMetrics().elidedText(text, Qt::ElideRight, kInfoTextWidth));
        m_activity->setToolTip(text == m_activity->text() ? QString() : text);
    } else {
        m_activity->clear();
    }
    if (m_edit)
        m_edit->setToolTip(translate("edit_user"));
}

void UserWidget::elideName() {
    const QString name = m_args.user.username.value_or(QString());
    const int width = std::max(0, m_name->width());
    m_name->setText(width > 0 ? m_name->fontMetrics().elidedText(name, Qt::ElideRight, width) : name);
}

void UserWidget::placeOverlays() {
    m_badge->move(kBadgeLeft, height() - kBadgeBottom - RoleBadgeWidget::size);
    m_badge->raise();
    if (m_edit) {
        m_edit->move(width() - EditProfileButtonWidget::diameter - kEditButtonRight, 0);
        m_edit->raise();
    }
}

void UserWidget::openEditor() {
    if (m_args.canEdit && m_args.onEdit)
        m_args.onEdit(m_args.user);
}

void UserWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
    elideName();
}

void UserWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = cardHeight / 2.0;
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(pill, background());
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

void UserWidget::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_args.canEdit) {
        openEditor();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UserWidget::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void UserWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void UserWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
