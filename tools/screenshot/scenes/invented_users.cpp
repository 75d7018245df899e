#include "invented_users.h"

#include "core/service_registry.h"
#include "domain/modules/user/usecases/get_users_use_case.h"
#include "domain/modules/user/usecases/update_user_use_case.h"

ServiceRegistry& inventedUsersServices(Answer answer) {
    static ServiceRegistry services;
    services.reset();
    auto repository = std::make_shared<InventedUsers>(answer);
    services.registerInstance(std::make_shared<GetUsersUseCase>(repository));
    services.registerInstance(std::make_shared<UpdateUserUseCase>(repository));
    return services;
}
