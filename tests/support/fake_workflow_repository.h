#pragma once

#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "domain/modules/workflow/repositories/workflow_repository.h"
#include "domain/modules/workflow/usecases/delete_workflow_use_case.h"
#include "domain/modules/workflow/usecases/get_all_workflows_use_case.h"
#include "domain/modules/workflow/usecases/get_workflow_use_case.h"
#include "domain/modules/workflow/usecases/rename_workflow_use_case.h"
#include "domain/modules/workflow/usecases/set_description_workflow_use_case.h"
#include "domain/modules/workflow/usecases/sort_workflow_pictures_use_case.h"
#include "support/fake_bundle_repository.h"
#include "support/gate.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

// A workflow repository in memory for controller and screen tests: it records every call as a
// line ("renameWorkflow ARBEITSABLAUFa -> ARBEITSABLAUFb"), answers the list from `pages` and the
// steps from `steps`, and fails any operation whose name is in `failing` with an ApiFailure
// carrying `failureKey`, or in `failingLocally` with a LocalFailure (a reply that could not be
// read). While `gate` is shut, every call waits at it.
//
// The workflow screens also upload pictures through the bundle module: install() puts the
// in-memory bundle repository beside this one (`bundles`), whose `uploads` keeps every upload.
class FakeWorkflowRepository final : public WorkflowRepository {
public:
    struct ListRequest {
        InfinitePaginationParams paging;
        std::optional<QString> search;
        WorkflowType type = WorkflowType::uncompleted;
    };

    QStringList calls;
    QList<ListRequest> listRequests;
    // Page n (1-based) of the list; pages past the end are empty.
    QList<QList<WorkflowEntity>> pages;
    QHash<QString, QList<WorkflowPictureEntity>> steps; // full workflow name → its steps
    QStringList failing;
    QStringList failingLocally;
    QString failureKey = QStringLiteral("apiError_workflow_not_found");
    Gate gate;
    std::shared_ptr<FakeBundleRepository> bundles;

    // Registers this repository, the six workflow use cases over it and the in-memory bundle
    // module in `registry`.
    static std::shared_ptr<FakeWorkflowRepository> install(ServiceRegistry& registry) {
        auto fake = std::make_shared<FakeWorkflowRepository>();
        std::shared_ptr<WorkflowRepository> repository = fake;
        registry.registerInstance<WorkflowRepository>(repository);
        registry.registerInstance(std::make_shared<GetAllWorkflowsUseCase>(repository));
        registry.registerInstance(std::make_shared<GetWorkflowUseCase>(repository));
        registry.registerInstance(std::make_shared<SetDescriptionWorkflowUseCase>(repository));
        registry.registerInstance(std::make_shared<DeleteWorkflowUseCase>(repository));
        registry.registerInstance(std::make_shared<RenameWorkflowUseCase>(repository));
        registry.registerInstance(std::make_shared<SortWorkflowPicturesUseCase>(repository));
        fake->bundles = FakeBundleRepository::install(registry);
        return fake;
    }

    QCoro::Task<Result<QList<WorkflowEntity>>> getAllWorkflows(InfinitePaginationParams paging,
                                                                std::optional<QString> search,
                                                                WorkflowType type) override {
        calls << QStringLiteral("getAllWorkflows page %1").arg(paging.currentPage);
        listRequests << ListRequest{paging, search, type};
        co_await gate.pass();
        if (std::shared_ptr<Failure> failed = failureOf(QStringLiteral("getAllWorkflows")))
            co_return Result<QList<WorkflowEntity>>(failed);
        const int index = paging.currentPage - 1;
        co_return Result<QList<WorkflowEntity>>(index >= 0 && index < pages.size() ? pages.at(index)
                                                                                   : QList<WorkflowEntity>());
    }

    QCoro::Task<Result<QList<WorkflowPictureEntity>>> getWorkflow(QString bundleName) override {
        calls << QStringLiteral("getWorkflow ") + bundleName;
        co_await gate.pass();
        if (std::shared_ptr<Failure> failed = failureOf(QStringLiteral("getWorkflow")))
            co_return Result<QList<WorkflowPictureEntity>>(failed);
        co_return Result<QList<WorkflowPictureEntity>>(steps.value(bundleName));
    }

    QCoro::Task<VoidResult> sortWorkflowPictures(QString bundleName, QStringList pictureNames) override {
        return plain(QStringLiteral("sortWorkflowPictures"),
                     bundleName + QStringLiteral(" [") + pictureNames.join(QLatin1Char(',')) + QLatin1Char(']'));
    }
    QCoro::Task<VoidResult> renameWorkflow(QString newName, QString bundleName) override {
        return plain(QStringLiteral("renameWorkflow"), bundleName + QStringLiteral(" -> ") + newName);
    }
    QCoro::Task<VoidResult> setDescriptionWorkflows(QString bundleName, QString description, QString pictureName,
                                                    QString title) override {
        return plain(QStringLiteral("setDescriptionWorkflows"),
                     bundleName + QLatin1Char(' ') + pictureName + QStringLiteral(" title=") + title +
                         QStringLiteral(" description=") + description);
    }
    QCoro::Task<VoidResult> deleteWorkflow(QString bundleName) override {
        return plain(QStringLiteral("deleteWorkflow"), bundleName);
    }

private:
    std::shared_ptr<Failure> failureOf(const QString& operation) const {
        if (failing.contains(operation))
            return std::make_shared<ApiFailure>(Json(), 400, failureKey, failureKey);
        if (failingLocally.contains(operation))
            return std::make_shared<LocalFailure>(QStringLiteral("reply could not be read"));
        return nullptr;
    }

    QCoro::Task<VoidResult> plain(QString operation, QString arguments) {
        calls << operation + QLatin1Char(' ') + arguments;
        co_await gate.pass();
        if (std::shared_ptr<Failure> failed = failureOf(operation))
            co_return VoidResult(failed);
        co_return VoidResult(Unit{});
    }
};
