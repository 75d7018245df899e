#include "di/modules/checklist_injection_container.h"

#include "core/service_registry.h"

void checklistInjectionContainer(ServiceRegistry& registry) { (void)registry; }
