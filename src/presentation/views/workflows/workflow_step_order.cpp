#include "presentation/views/workflows/workflow_step_order.h"

#include <algorithm>

QStringList WorkflowStepOrder::moved(const QList<WorkflowPictureEntity>& steps, int from, int to) {
    if (from < 0 || from >= steps.size() || steps.at(from).name.isEmpty())
        return {};
    const QString name = steps.at(from).name;
    QStringList names;
    for (const WorkflowPictureEntity& step : steps)
        names << step.name;
    names.removeAll(name);
    names.insert(std::clamp(qsizetype(to), qsizetype(0), names.size()), name);
    names.removeAll(QString());
    return names;
}
