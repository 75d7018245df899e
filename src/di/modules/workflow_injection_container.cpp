#include "di/modules/workflow_injection_container.h"

#include "core/service_registry.h"

void workflowInjectionContainer(ServiceRegistry& registry) { (void)registry; }
