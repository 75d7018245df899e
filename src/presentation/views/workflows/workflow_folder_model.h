#pragma once

#include "presentation/views/bundles/day_grouped_folder_model.h"

#include <QPointer>

class WorkflowController;
struct WorkflowEntity;

// The workflows screen's rows over the workflow controller's loaded list: the workflows by day,
// named without the server's prefix, the first picture as cover.
class WorkflowFolderModel : public DayGroupedFolderModel {
    Q_OBJECT
public:
    explicit WorkflowFolderModel(WorkflowController& workflows, QObject* parent = nullptr);

protected:
    qsizetype itemCount() const override;
    QDateTime itemTime(qsizetype item) const override;
    QString itemKey(qsizetype item) const override;
    QString itemName(qsizetype item) const override;
    QString itemPicture(qsizetype item) const override;
    QString leadingText() const override { return {}; }

private:
    const WorkflowEntity& workflow(qsizetype item) const;

    QPointer<WorkflowController> m_workflows;
};
