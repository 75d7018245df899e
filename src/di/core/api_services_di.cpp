#include "di/core/api_services_di.h"

#include "core/service_registry.h"

void apiServicesDi(ServiceRegistry& registry) { (void)registry; }
