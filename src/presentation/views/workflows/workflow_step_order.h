#pragma once

#include "models/modules/workflow/workflow_picture_entity.h"

#include <QList>
#include <QStringList>

// The order the server is asked for when a step is dragged onto another.
class WorkflowStepOrder {
public:
    // The picture names after moving the step at `from` to position `to`: every entry with the
    // moved name goes (two steps may share one), the name is put back once at `to` (clamped to
    // the list), and steps not saved yet (no name) are left out, since the server knows none of
    // them. Empty when `from` is no saved step.
    static QStringList moved(const QList<WorkflowPictureEntity>& steps, int from, int to);
};
