#pragma once

class ServiceRegistry;

// Data sources, repository and use cases of the auth module.
void authInjectionContainer(ServiceRegistry& registry);
