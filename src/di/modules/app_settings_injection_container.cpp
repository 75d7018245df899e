#include "di/modules/app_settings_injection_container.h"

#include "core/service_registry.h"

void appSettingsInjectionContainer(ServiceRegistry& registry) { (void)registry; }
