#pragma once

#include <QPointer>
#include <QWidget>

class FilterTitleWidget;
class RolesWidget;
class UsersController;

// The role section of the users filter panel: its title (with a reset mark while a role is
// chosen) and the role rows.
class RolesFilter : public QWidget {
    Q_OBJECT
public:
    explicit RolesFilter(UsersController& controller, QWidget* parent = nullptr);

    FilterTitleWidget* title() const { return m_title; }
    RolesWidget* roles() const { return m_roles; }

private:
    void refresh();

    QPointer<UsersController> m_controller;
    FilterTitleWidget* m_title;
    RolesWidget* m_roles;
};
