#pragma once

class ServiceRegistry;

// The update feed's client, repository and use cases.
void updateInjectionContainer(ServiceRegistry& registry);
