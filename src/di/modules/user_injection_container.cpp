#include "di/modules/user_injection_container.h"

#include "core/service_registry.h"

void userInjectionContainer(ServiceRegistry& registry) { (void)registry; }
