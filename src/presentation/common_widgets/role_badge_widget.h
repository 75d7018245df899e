#pragma once

#include "models/modules/user/user_role.h"

#include <QWidget>
#include <optional>

// The small round badge beside an avatar: a star for a supervisor, the admin wheel on white
// for an administrator, an empty grey circle for everybody else.
class RoleBadgeWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 18;

    explicit RoleBadgeWidget(std::optional<UserRole> role = std::nullopt, QWidget* parent = nullptr);

    void setRole(std::optional<UserRole> role);
    std::optional<UserRole> role() const { return m_role; }

    // The ring colour of an avatar of this role.
    static QColor ringColor(std::optional<UserRole> role);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<UserRole> m_role;
};
