#pragma once

#include "models/modules/bundle/bundle_type.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The filter of the bundle list. Dates are local midnights of the picked days; counts and dates
// only take effect as pairs.
struct GetBundlesParams {
    std::optional<QString> search;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    BundleType type = BundleType::reports;
    std::optional<int> countFrom;
    std::optional<int> countTo;
    std::optional<bool> hasBroken;

    bool operator==(const GetBundlesParams&) const = default;
};
