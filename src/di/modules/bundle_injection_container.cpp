#include "di/modules/bundle_injection_container.h"

#include "core/service_registry.h"

void bundleInjectionContainer(ServiceRegistry& registry) { (void)registry; }
