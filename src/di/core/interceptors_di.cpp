#include "di/core/interceptors_di.h"

#include "core/service_registry.h"

void registerInterceptors(ServiceRegistry& registry, SessionRenewalHook renewalHook) {
    (void)registry;
    (void)renewalHook;
}
