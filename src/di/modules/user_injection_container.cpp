#include "di/modules/user_injection_container.h"

#include "data/modules/user/local/user_local_data_source.h"
#include "data/modules/user/remote/user_api_data_source.h"
#include "data/modules/user/repositories/user_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/user/usecases/delete_user_use_case.h"
#include "domain/modules/user/usecases/get_user_profile_use_case.h"
#include "domain/modules/user/usecases/get_user_use_case.h"
#include "domain/modules/user/usecases/get_users_use_case.h"
#include "domain/modules/user/usecases/logout_use_case.h"
#include "domain/modules/user/usecases/stream_user_use_case.h"
#include "domain/modules/user/usecases/update_password_use_case.h"
#include "domain/modules/user/usecases/update_user_profile_use_case.h"
#include "domain/modules/user/usecases/update_user_use_case.h"

void userInjectionContainer(ServiceRegistry& registry) {
    registerLazy<UserApiDataSource, UserApiService>(registry);
    registerLazy<UserLocalDataSource>(registry);
    registerLazyAs<UserRepository, UserRepositoryImpl, UserApiDataSource, UserLocalDataSource>(registry);
    registerLazy<StreamUserUseCase, UserRepository>(registry);
    registerLazy<GetUserUseCase, UserRepository>(registry);
    registerLazy<LogoutUseCase, UserRepository>(registry);
    registerLazy<GetUsersUseCase, UserRepository>(registry);
    registerLazy<GetUserProfileUseCase, UserRepository>(registry);
    registerLazy<UpdatePasswordUseCase, UserRepository>(registry);
    registerLazy<UpdateUserUseCase, UserRepository>(registry);
    registerLazy<UpdateUserProfileUseCase, UserRepository>(registry);
    registerLazy<DeleteUserUseCase, UserRepository>(registry);
}
