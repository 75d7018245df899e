#include "di/modules/checklist_injection_container.h"

#include "core/downloads_folder.h"
#include "core/service_registry.h"

#include "data/modules/checklist/remote/checklist_api_data_source.h"
#include "data/modules/checklist/repositories/checklist_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/checklist/usecases/download_checklist_use_case.h"

void checklistInjectionContainer(ServiceRegistry& registry) {
    // Into the registered downloads folder when there is one (tests), else the desktop's.
    registry.registerLazySingleton<ChecklistApiDataSource>([](ServiceRegistry& services) {
        const QString folder =
            services.isRegistered<DownloadsFolder>() ? services.get<DownloadsFolder>()->path : QString();
        return std::make_shared<ChecklistApiDataSource>(services.get<ChecklistApiService>(), folder);
    });
    registerLazyAs<ChecklistRepository, ChecklistRepositoryImpl, ChecklistApiDataSource>(registry);
    registerLazy<DownloadChecklistUseCase, ChecklistRepository>(registry);
}
