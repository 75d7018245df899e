#pragma once

#include "models/modules/bundle/bundle_entity.h"

#include <QDate>
#include <QList>

// One day of the bundles screen: the local calendar day, its bundles in server order and
// whether the create tile leads the group.
struct GroupedBundlesViewModel {
    QDate date;
    QList<BundleEntity> bundles;
    bool hasCreateTile = false;

    bool operator==(const GroupedBundlesViewModel&) const = default;
};
