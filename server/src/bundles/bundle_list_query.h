#pragma once

#include "bundles/bundle_row.h"

#include <optional>
#include <string>

namespace zserver {

// One page of the bundle or workflow list with its conditions.
struct BundleListQuery {
    enum class SortKey { UpdatedAt, CreatedAt, Name, Count };

    BundleRow::Kind kind = BundleRow::Kind::Bundle;
    std::optional<std::string> search; // case-folded
    std::optional<std::string> changedFrom;
    std::optional<std::string> changedTo;
    std::optional<int> countFrom;
    std::optional<int> countTo;
    std::optional<bool> hasBroken;
    std::optional<bool> completed; // workflows: completed or not
    SortKey sortKey = SortKey::UpdatedAt;
    bool descending = true;
    int limit = 20;
    int offset = 0;
};

} // namespace zserver
