#include "presentation/views/workflows/workflow_folder_model.h"

#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_names.h"

WorkflowFolderModel::WorkflowFolderModel(WorkflowController& workflows, QObject* parent)
    : DayGroupedFolderModel(parent), m_workflows(&workflows) {}

const WorkflowEntity& WorkflowFolderModel::workflow(qsizetype item) const {
    return m_workflows->infinitePagination().items.get().at(item);
}

qsizetype WorkflowFolderModel::itemCount() const {
    return m_workflows ? m_workflows->infinitePagination().items.get().size() : 0;
}

QDateTime WorkflowFolderModel::itemTime(qsizetype item) const {
    return workflow(item).updatedAt;
}

QString WorkflowFolderModel::itemKey(qsizetype item) const {
    return workflow(item).id;
}

QString WorkflowFolderModel::itemName(qsizetype item) const {
    return WorkflowNames::displayName(workflow(item).name);
}

QString WorkflowFolderModel::itemPicture(qsizetype item) const {
    return workflow(item).thumbnailUrl;
}
