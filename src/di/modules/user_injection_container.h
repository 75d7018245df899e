#pragma once

class ServiceRegistry;

// Data sources, repository and use cases of the user module.
void userInjectionContainer(ServiceRegistry& registry);
