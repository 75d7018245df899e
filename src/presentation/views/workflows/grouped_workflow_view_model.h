#pragma once

#include "models/modules/workflow/workflow_entity.h"
#include "presentation/utils/day_group.h"

// One day of the workflows screen: the local calendar day of the last change and the workflows
// changed that day, in list order.
using GroupedWorkflowViewModel = DayGroup<WorkflowEntity>;
