#include "invented_workflows.h"

#include "core/api_failure.h"
#include "core/clock.h"
#include "core/service_registry.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/workflow/usecases/delete_workflow_use_case.h"
#include "domain/modules/workflow/usecases/get_all_workflows_use_case.h"
#include "domain/modules/workflow/usecases/get_workflow_use_case.h"
#include "domain/modules/workflow/usecases/rename_workflow_use_case.h"
#include "domain/modules/workflow/usecases/set_description_workflow_use_case.h"
#include "domain/modules/workflow/usecases/sort_workflow_pictures_use_case.h"
#include "invented_bundles.h"

#include <QUrl>

namespace {
QString pictureAddress(const QString& workflow, int number) {
    return QStringLiteral("https://pictures.invalid/v1/img/%1/%2.jpg")
        .arg(QString::fromUtf8(QUrl::toPercentEncoding(workflow)))
        .arg(number);
}

WorkflowEntity invented(const char* name, int hoursAgo, WorkflowType type, int pictures) {
    WorkflowEntity workflow;
    workflow.name = QString::fromUtf8(name);
    workflow.id = workflow.name;
    workflow.type = type;
    workflow.updatedAt = Clock::now().addSecs(-3600LL * hoursAgo);
    workflow.createdAt = workflow.updatedAt.addDays(-2);
    if (pictures > 0)
        workflow.thumbnailUrl = pictureAddress(workflow.name, 1);
    return workflow;
}
} // namespace

QList<InventedWorkflows::Invented> InventedWorkflows::everything() {
    const WorkflowType open = WorkflowType::uncompleted;
    const WorkflowType done = WorkflowType::completed;
    return {
        {invented("ARBEITSABLAUFPumpe tauschen", 1, open, 4), 4},
        {invented("ARBEITSABLAUFDichtung Halle 3", 2, done, 3), 3},
        {invented("ARBEITSABLAUFFilter reinigen", 4, open, 0), 0},
        {invented("ARBEITSABLAUFKran 4 – Prüfung", 26, done, 5), 5},
        {invented("ARBEITSABLAUFVentil zamjena", 27, open, 2), 2},
        {invented("ARBEITSABLAUFSchweißnaht prüfen", 50, done, 1), 1},
        {invented("ARBEITSABLAUFPalette sichern", 51, open, 3), 3},
    };
}

QCoro::Task<Result<QList<WorkflowEntity>>> InventedWorkflows::getAllWorkflows(InfinitePaginationParams paging,
                                                                               std::optional<QString> search,
                                                                               WorkflowType type) {
    if (m_answer == WorkflowAnswer::failure)
        co_return Result<QList<WorkflowEntity>>(std::make_shared<ApiFailure>(
            Json(nullptr), 500, QStringLiteral("Server error"), QStringLiteral("apiError_bad_request")));
    QList<WorkflowEntity> page;
    if (m_answer == WorkflowAnswer::nothing || paging.currentPage > 1)
        co_return page;
    for (const auto& [workflow, pictures] : everything()) {
        if (workflow.type != type || (search && !workflow.name.contains(*search, Qt::CaseInsensitive)))
            continue;
        page << workflow;
    }
    co_return page;
}

QCoro::Task<Result<QList<WorkflowPictureEntity>>> InventedWorkflows::getWorkflow(QString bundleName) {
    QList<WorkflowPictureEntity> steps;
    for (const auto& [workflow, pictures] : everything()) {
        if (workflow.name != bundleName)
            continue;
        for (int i = 1; i <= pictures; ++i) {
            const QString address = pictureAddress(workflow.name, i);
            WorkflowPictureEntity step;
            step.imageUrl = address;
            step.name = address.section(QLatin1Char('/'), -1);
            step.type = workflow.type;
            steps << step;
        }
    }
    co_return Result<QList<WorkflowPictureEntity>>(steps);
}

QCoro::Task<VoidResult> InventedWorkflows::sortWorkflowPictures(QString, QStringList) { co_return VoidResult(); }
QCoro::Task<VoidResult> InventedWorkflows::renameWorkflow(QString, QString) { co_return VoidResult(); }
QCoro::Task<VoidResult> InventedWorkflows::setDescriptionWorkflows(QString, QString, QString, QString) {
    co_return VoidResult();
}
QCoro::Task<VoidResult> InventedWorkflows::deleteWorkflow(QString) { co_return VoidResult(); }

ServiceRegistry& inventedWorkflowsServices(WorkflowAnswer answer) {
    static ServiceRegistry services;
    services.reset();
    std::shared_ptr<WorkflowRepository> repository = std::make_shared<InventedWorkflows>(answer);
    services.registerInstance<WorkflowRepository>(repository);
    services.registerInstance(std::make_shared<GetAllWorkflowsUseCase>(repository));
    services.registerInstance(std::make_shared<GetWorkflowUseCase>(repository));
    services.registerInstance(std::make_shared<SetDescriptionWorkflowUseCase>(repository));
    services.registerInstance(std::make_shared<DeleteWorkflowUseCase>(repository));
    services.registerInstance(std::make_shared<RenameWorkflowUseCase>(repository));
    services.registerInstance(std::make_shared<SortWorkflowPicturesUseCase>(repository));
    std::shared_ptr<BundleRepository> bundles = std::make_shared<InventedBundles>(BundleAnswer::nothing);
    services.registerInstance(std::make_shared<SaveBundleUseCase>(bundles));
    return services;
}
