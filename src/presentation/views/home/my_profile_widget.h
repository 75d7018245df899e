#pragma once

#include "presentation/view_models/current_user.h"

#include <QWidget>
#include <functional>
#include <optional>

class DropDownMenuWidget;
class QLabel;
class RoleBadgeWidget;
class UserAvatarWidget;

// The signed-in user's card at the top of the sidebar: avatar with the role ring and badge,
// the role in capitals, the name, and the menu (change language, about, sign out).
class MyProfileWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 70;
    static constexpr int menuSize = 33;

    struct Args {
        std::function<void()> onChangeLanguage;
        std::function<void()> onAbout;
        std::function<void()> onLogout;
    };

    explicit MyProfileWidget(Args args, QWidget* parent = nullptr);

    void setUser(const std::optional<CurrentUser>& user);

    DropDownMenuWidget* menu() const { return m_menu; }
    QLabel* roleLabel() const { return m_role; }
    QLabel* nameLabel() const { return m_name; }
    UserAvatarWidget* avatar() const { return m_avatar; }
    RoleBadgeWidget* badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Args m_args;
    std::optional<UserRole> m_userRole;
    bool m_hasRole = false;
    UserAvatarWidget* m_avatar;
    RoleBadgeWidget* m_badge;
    QLabel* m_role;
    QLabel* m_name;
    DropDownMenuWidget* m_menu;
};
