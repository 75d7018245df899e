#pragma once

#include "presentation/views/bundles/grouped_bundles_view_model.h"

// Splits the loaded bundles into days of the local calendar. Keyed by date, not by the
// timestamp of midnight: a day that starts or ends a summer-time change is still one day.
class BundleGrouping {
public:
    // Groups in order of first appearance, bundles in list order. With `showCreateTile`,
    // today's group comes first (also when it has no bundle) and carries the create tile.
    // A bundle without a time goes into a group with an invalid date.
    static QList<GroupedBundlesViewModel> group(const QList<BundleEntity>& bundles, QDate today,
                                                bool showCreateTile);

    // The local calendar day of a server time.
    static QDate localDay(const QDateTime& time);
};
