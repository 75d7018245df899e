#include "presentation/views/users/roles_filter.h"

#include "presentation/views/users/filter_title_widget.h"
#include "presentation/views/users/roles_widget.h"
#include "presentation/views/users/users_controller.h"

#include <QVBoxLayout>

namespace {
constexpr int kTitleGap = 12;
} // namespace

RolesFilter::RolesFilter(UsersController& controller, QWidget* parent)
    : QWidget(parent), m_controller(&controller) {
    setObjectName(QStringLiteral("rolesFilter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTitleGap);
    m_title = new FilterTitleWidget(
        QStringLiteral("role"),
        [this] {
            if (m_controller)
                m_controller->resetRoleFilter();
        },
        this);
    m_roles = new RolesWidget(
        [this](int row) {
            if (m_controller)
                m_controller->chooseRoleRow(row);
        },
        this);
    column->addWidget(m_title);
    column->addWidget(m_roles);

    connect(&controller, &UsersController::filterSectionsChanged, this, &RolesFilter::refresh);
    controller.selectedRoleRow.watch(this, [this](int row) { m_roles->setMarkedRow(row); });
    refresh();
}

void RolesFilter::refresh() {
    if (m_controller)
        m_title->setActive(m_controller->isRoleFilterActive);
}
