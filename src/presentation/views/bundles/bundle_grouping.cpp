#include "presentation/views/bundles/bundle_grouping.h"

#include <QHash>

QDate BundleGrouping::localDay(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().date() : QDate();
}

QList<GroupedBundlesViewModel> BundleGrouping::group(const QList<BundleEntity>& bundles, QDate today,
                                                     bool showCreateTile) {
    QList<GroupedBundlesViewModel> groups;
    QHash<QDate, qsizetype> indexOfDay;
    if (showCreateTile) {
        groups.append({today, {}, true});
        indexOfDay.insert(today, 0);
    }
    for (const BundleEntity& bundle : bundles) {
        const QDate day = localDay(bundle.updatedAt);
        auto found = indexOfDay.constFind(day);
        if (found == indexOfDay.constEnd()) {
            found = indexOfDay.insert(day, groups.size());
            groups.append({day, {}, false});
        }
        groups[*found].bundles.append(bundle);
    }
    return groups;
}
