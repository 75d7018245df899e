#pragma once

#include "models/modules/user/user_role.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The filter of the users list: all conditions optional.
struct GetUsersParams {
    std::optional<QString> search;
    std::optional<UserRole> role;
    std::optional<QDateTime> startDate; // the older bound
    std::optional<QDateTime> endDate;   // the newer bound
    bool operator==(const GetUsersParams&) const = default;
};
