#include "di/modules/app_settings_injection_container.h"

#include "core/service_registry.h"
#include "core/settings_store.h"
#include "data/modules/app_settings/local/app_settings_local_data_source.h"
#include "data/modules/app_settings/repositories/app_settings_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/app_settings/usecases/check_has_selected_language_use_case.h"
#include "domain/modules/app_settings/usecases/get_hostname_use_case.h"
#include "domain/modules/app_settings/usecases/set_has_selected_language_use_case.h"
#include "domain/modules/app_settings/usecases/set_hostname_use_case.h"
#include "domain/modules/app_settings/usecases/watch_hostname_use_case.h"

void appSettingsInjectionContainer(ServiceRegistry& registry) {
    registerLazy<AppSettingsLocalDataSource, SettingsStore>(registry);
    registerLazyAs<AppSettingsRepository, AppSettingsRepositoryImpl, AppSettingsLocalDataSource>(registry);
    registerLazy<SetHasSelectedLanguageUseCase, AppSettingsRepository>(registry);
    registerLazy<CheckHasSelectedLanguageUseCase, AppSettingsRepository>(registry);
    registerLazy<GetHostnameUseCase, AppSettingsRepository>(registry);
    registerLazy<SetHostnameUseCase, AppSettingsRepository>(registry);
    registerLazy<WatchHostnameUseCase, AppSettingsRepository>(registry);
}
