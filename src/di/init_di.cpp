#include "di/init_di.h"

#include "core/service_registry.h"
#include "di/core/api_services_di.h"
#include "di/core/interceptors_di.h"
#include "di/core/storage_di.h"
#include "di/modules/app_settings_injection_container.h"
#include "di/modules/auth_injection_container.h"
#include "di/modules/bundle_injection_container.h"
#include "di/modules/checklist_injection_container.h"
#include "di/modules/update_injection_container.h"
#include "di/modules/user_injection_container.h"
#include "di/modules/workflow_injection_container.h"

#include <array>

namespace {
constexpr std::array kModules = {
    &authInjectionContainer,
    &userInjectionContainer,
    &appSettingsInjectionContainer,
    &bundleInjectionContainer,
    &workflowInjectionContainer,
    &checklistInjectionContainer,
    &updateInjectionContainer,
    // new modules: above this line (scripts/new-use-case.sh adds them here)
};
} // namespace

std::span<const ModuleRegistration> diModules() {
    return kModules;
}

void initDiCore(SessionRenewalHook renewalHook, ServiceRegistry& registry) {
    registerInterceptors(registry, std::move(renewalHook));
    apiServicesDi(registry);
    prepareStorage(registry);
}

void initDiModules(ServiceRegistry& registry) {
    for (const ModuleRegistration registration : diModules())
        registration(registry);
}

void initDi(SessionRenewalHook renewalHook, ServiceRegistry& registry) {
    initDiCore(std::move(renewalHook), registry);
    initDiModules(registry);
}
