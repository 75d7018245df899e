#pragma once

#include "models/modules/workflow/workflow_type.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class WorkflowController;

// What the workflow window holds until the steps can be edited in this client: the workflow's
// name, how many steps it has (loaded from the server as the window opens) and a plain word
// that editing the steps is not possible here yet. The window's title tab renames the workflow;
// the placeholder then follows the new name.
class WorkflowEditorPlaceholder : public QWidget {
    Q_OBJECT
public:
    WorkflowEditorPlaceholder(WorkflowController& workflows, QString bundleName, WorkflowType workflowType,
                              QWidget* parent = nullptr);

    // The workflow's full server name.
    const QString& bundleName() const { return m_bundleName; }
    WorkflowType workflowType() const { return m_workflowType; }
    void setBundleName(const QString& bundleName);

    QLabel* nameLabel() const { return m_name; }
    QLabel* stepsLabel() const { return m_steps; }
    QLabel* noticeLabel() const { return m_notice; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void load();
    void retranslate();

    QPointer<WorkflowController> m_workflows;
    QString m_bundleName;
    WorkflowType m_workflowType;
    QLabel* m_name;
    QLabel* m_steps;
    QLabel* m_notice;
};
