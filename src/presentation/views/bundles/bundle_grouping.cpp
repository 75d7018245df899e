/*
 * Forwards to GroupedBundlesViewModel, using updatedAt as the time that decides a bundle's day.
 */
#include "presentation/views/bundles/bundle_grouping.h"

QDate BundleGrouping::localDay(const QDateTime& time) {
    return GroupedBundlesViewModel::localDay(time);
}

QList<GroupedBundlesViewModel> BundleGrouping::group(const QList<BundleEntity>& bundles, QDate today,
                                                     bool showCreateTile) {
    // Today is passed on just when the create tile is wanted.
    return GroupedBundlesViewModel::of(
        bundles, [](const BundleEntity& bundle) { return bundle.updatedAt; },
        showCreateTile ? std::optional<QDate>(today) : std::nullopt);
}
