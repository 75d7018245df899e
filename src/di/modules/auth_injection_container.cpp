#include "di/modules/auth_injection_container.h"

#include "data/modules/auth/local/auth_local_data_source.h"
#include "data/modules/auth/remote/auth_api_data_source.h"
#include "data/modules/auth/repositories/auth_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/auth/usecases/delete_current_session_use_case.h"
#include "domain/modules/auth/usecases/get_session_use_case.h"
#include "domain/modules/auth/usecases/login_use_case.h"
#include "domain/modules/auth/usecases/register_use_case.h"

void authInjectionContainer(ServiceRegistry& registry) {
    registerLazy<AuthApiDataSource, AuthApiService>(registry);
    if (!registry.isRegistered<AuthLocalDataSource>()) // tests may stand in for the store
        registerLazy<AuthLocalDataSource>(registry);
    registerLazyAs<AuthRepository, AuthRepositoryImpl, AuthApiDataSource, AuthLocalDataSource>(registry);
    registerLazy<LoginUseCase, AuthRepository>(registry);
    registerLazy<GetSessionUseCase, AuthRepository>(registry);
    registerLazy<DeleteCurrentSessionUseCase, AuthRepository>(registry);
    registerLazy<RegisterUseCase, AuthRepository>(registry);
}
