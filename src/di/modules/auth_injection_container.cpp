#include "di/modules/auth_injection_container.h"

#include "core/service_registry.h"

void authInjectionContainer(ServiceRegistry& registry) { (void)registry; }
