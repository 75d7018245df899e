#pragma once

#include "core/service_registry.h"

#include <memory>

// Registers T as a lazy singleton built from the registry's instances of Deps, in order.
template <typename T, typename... Deps>
void registerLazy(ServiceRegistry& registry) {
    registry.registerLazySingleton<T>(
        [](ServiceRegistry& services) { return std::make_shared<T>(services.template get<Deps>()...); });
}

// Registers Interface as a lazy singleton implemented by Impl built from Deps.
template <typename Interface, typename Impl, typename... Deps>
void registerLazyAs(ServiceRegistry& registry) {
    registry.registerLazySingleton<Interface>(
        [](ServiceRegistry& services) { return std::make_shared<Impl>(services.template get<Deps>()...); });
}
