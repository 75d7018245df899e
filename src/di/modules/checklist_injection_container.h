#pragma once

class ServiceRegistry;

// Data sources, repository and use cases of the checklist module.
void checklistInjectionContainer(ServiceRegistry& registry);
