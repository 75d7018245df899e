#pragma once

class ServiceRegistry;

// Data sources, repository and use cases of the bundle module.
void bundleInjectionContainer(ServiceRegistry& registry);
