#include "di/modules/workflow_injection_container.h"

#include "data/modules/workflow/remote/workflow_api_data_source.h"
#include "data/modules/workflow/repositories/workflow_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/workflow/usecases/delete_workflow_use_case.h"
#include "domain/modules/workflow/usecases/get_all_workflows_use_case.h"
#include "domain/modules/workflow/usecases/get_workflow_use_case.h"
#include "domain/modules/workflow/usecases/rename_workflow_use_case.h"
#include "domain/modules/workflow/usecases/set_description_workflow_use_case.h"
#include "domain/modules/workflow/usecases/sort_workflow_pictures_use_case.h"

void workflowInjectionContainer(ServiceRegistry& registry) {
    registerLazy<WorkflowApiDataSource, WorkflowApiService>(registry);
    registerLazyAs<WorkflowRepository, WorkflowRepositoryImpl, WorkflowApiDataSource>(registry);
    registerLazy<GetAllWorkflowsUseCase, WorkflowRepository>(registry);
    registerLazy<GetWorkflowUseCase, WorkflowRepository>(registry);
    registerLazy<SetDescriptionWorkflowUseCase, WorkflowRepository>(registry);
    registerLazy<DeleteWorkflowUseCase, WorkflowRepository>(registry);
    registerLazy<RenameWorkflowUseCase, WorkflowRepository>(registry);
    registerLazy<SortWorkflowPicturesUseCase, WorkflowRepository>(registry);
}
