#pragma once

// Invented workflows for screenshot scenes (no server): a repository that lists and searches
// them the way the server does, and a registry holding the use cases of the workflow controller.
#include "domain/modules/workflow/repositories/workflow_repository.h"

class ServiceRegistry;

enum class WorkflowAnswer { workflows, nothing, failure };

class InventedWorkflows final : public WorkflowRepository {
public:
    explicit InventedWorkflows(WorkflowAnswer answer) : m_answer(answer) {}

    QCoro::Task<Result<QList<WorkflowEntity>>> getAllWorkflows(InfinitePaginationParams paging,
                                                                std::optional<QString> search,
                                                                WorkflowType type) override;
    QCoro::Task<Result<QList<WorkflowPictureEntity>>> getWorkflow(QString bundleName) override;
    QCoro::Task<VoidResult> sortWorkflowPictures(QString, QStringList) override;
    QCoro::Task<VoidResult> renameWorkflow(QString, QString) override;
    QCoro::Task<VoidResult> setDescriptionWorkflows(QString, QString, QString, QString) override;
    QCoro::Task<VoidResult> deleteWorkflow(QString) override;

private:
    // A workflow as listed (its cover only) and how many pictures it has.
    struct Invented {
        WorkflowEntity workflow;
        int pictures = 0;
    };
    static QList<Invented> everything();

    WorkflowAnswer m_answer;
};

// The registry a scene's workflow controller looks its use cases up in.
ServiceRegistry& inventedWorkflowsServices(WorkflowAnswer answer);
