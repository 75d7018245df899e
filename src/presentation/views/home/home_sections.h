#pragma once

#include "models/modules/user/user_role.h"
#include "presentation/common_widgets/expandable_button_view_model.h"

#include <QList>
#include <optional>

// The home screen's sections in the current language: users; pictures with its two
// sub-sections reports and workflows; checklists. Built when the home screen opens and
// again after a language change, with the same role rule each time.
class HomeSections {
public:
    enum Index { users = 0, pictures = 1, checklists = 2 };
    enum ChildIndex { reports = 0, workflows = 1 };

    static QList<ExpandableButtonViewModel> build(std::optional<UserRole> role);
    // An administrator reviews the completed workflows; a supervisor works through the
    // uncompleted ones.
    static bool showsCompletedWorkflows(std::optional<UserRole> role) { return role == UserRole::ADMIN; }
};
