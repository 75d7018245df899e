#include "di/modules/update_injection_container.h"

#include "core/network_timeouts.h"
#include "core/service_registry.h"
#include "data/modules/auth/local/auth_local_data_source.h"
#include "data/modules/update/remote/update_feed_client.h"
#include "data/modules/update/repositories/update_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/update/usecases/download_installer_use_case.h"
#include "domain/modules/update/usecases/get_version_info_use_case.h"

void updateInjectionContainer(ServiceRegistry& registry) {
    // The limits are the registered ones (tests register shorter ones before start-up).
    registry.registerLazySingleton<UpdateFeedClient>(
        [](ServiceRegistry& services) { return std::make_shared<UpdateFeedClient>(services.get<NetworkTimeouts>()->updates); });
    if (!registry.isRegistered<UpdateRepository>()) // tests may stand in for the feed
        registerLazyAs<UpdateRepository, UpdateRepositoryImpl, UpdateFeedClient, AuthLocalDataSource>(registry);
    registerLazy<GetVersionInfoUseCase, UpdateRepository>(registry);
    registerLazy<DownloadInstallerUseCase, UpdateRepository>(registry);
}
