#pragma once

#include "models/modules/bundle/bundle_entity.h"
#include "presentation/utils/day_group.h"

// One day of the bundles screen: the local calendar day, its bundles in server order and
// whether the create tile leads the group.
using GroupedBundlesViewModel = DayGroup<BundleEntity>;
