#pragma once

class ServiceRegistry;

// Data sources, repository and use cases of the app settings module.
void appSettingsInjectionContainer(ServiceRegistry& registry);
