#include "di/modules/checklist_injection_container.h"

#include "data/modules/checklist/remote/checklist_api_data_source.h"
#include "data/modules/checklist/repositories/checklist_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/checklist/usecases/download_checklist_use_case.h"

void checklistInjectionContainer(ServiceRegistry& registry) {
    registerLazy<ChecklistApiDataSource, ChecklistApiService>(registry);
    registerLazyAs<ChecklistRepository, ChecklistRepositoryImpl, ChecklistApiDataSource>(registry);
    registerLazy<DownloadChecklistUseCase, ChecklistRepository>(registry);
}
