#pragma once

class ServiceRegistry;

// Data sources, repository and use cases of the workflow module.
void workflowInjectionContainer(ServiceRegistry& registry);
