#include "di/init_di.h"

#include "core/service_registry.h"
#include "di/core/api_services_di.h"
#include "di/core/interceptors_di.h"
#include "di/core/storage_di.h"
#include "di/modules/app_settings_injection_container.h"
#include "di/modules/auth_injection_container.h"
#include "di/modules/bundle_injection_container.h"
#include "di/modules/checklist_injection_container.h"
#include "di/modules/user_injection_container.h"
#include "di/modules/workflow_injection_container.h"

void initDi(SessionRenewalHook renewalHook, ServiceRegistry& registry) {
    registerInterceptors(registry, std::move(renewalHook));
    apiServicesDi(registry);
    prepareStorage(registry);
    authInjectionContainer(registry);
    userInjectionContainer(registry);
    appSettingsInjectionContainer(registry);
    bundleInjectionContainer(registry);
    workflowInjectionContainer(registry);
    checklistInjectionContainer(registry);
}
