#pragma once

#include "models/modules/user/user_entity.h"

#include <QWidget>
#include <functional>

class EditProfileButtonWidget;
class QHBoxLayout;
class QLabel;
class RoleBadgeWidget;
class SvgIconWidget;
class UserAvatarWidget;

// The card of one user in the users list, 70 high with round ends: the picture with its role
// ring and badge, the role and the name, and on the right the last activity and the client
// version. Cards of administrators are darker. With `canEdit` (a supervisor is signed in) the
// card carries an edit button and Enter on the focused card does the same.
class UserWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 70;
    static constexpr int infoColumnWidth = 200;
    static constexpr int infoIconSize = 10;
    static constexpr int infoLineGap = 3;
    static const QColor elevatedBackground;
    static const QColor plainBackground;
    static const QColor infoColor;

    struct Args {
        UserEntity user;
        bool canEdit = false;
        std::function<void(const UserEntity&)> onEdit{};
    };

    explicit UserWidget(Args args, QWidget* parent = nullptr);

    const UserEntity& user() const { return m_args.user; }
    void setUser(UserEntity user);
    bool canEdit() const { return m_args.canEdit; }
    void setCanEdit(bool canEdit);
    // An administrator's or supervisor's card.
    bool isElevated() const { return m_elevated; }
    QColor background() const { return m_elevated ? elevatedBackground : plainBackground; }

    // nullptr while the card cannot be edited.
    EditProfileButtonWidget* editButton() const { return m_edit; }
    UserAvatarWidget* avatar() const { return m_avatar; }
    RoleBadgeWidget* badge() const { return m_badge; }
    QLabel* roleLabel() const { return m_role; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* activityLabel() const { return m_activity; }
    QLabel* versionLabel() const { return m_version; }
    // The phone or computer beside the version.
    SvgIconWidget* clientIcon() const { return m_clientIcon; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showUser();
    void retranslate();
    void elideName();
    void placeOverlays();
    void openEditor();

    Args m_args;
    bool m_elevated = false;
    UserAvatarWidget* m_avatar;
    RoleBadgeWidget* m_badge;
    QLabel* m_role;
    QLabel* m_name;
    QWidget* m_activityRow;
    QLabel* m_activity;
    QWidget* m_versionRow;
    SvgIconWidget* m_clientIcon;
    QLabel* m_version;
    QHBoxLayout* m_row;
    EditProfileButtonWidget* m_edit = nullptr;
};
