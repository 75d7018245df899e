#pragma once

#include "core/session_renewal_hook.h"

#include <span>

class ServiceRegistry;

// Registers one module's data sources, repository and use cases (all lazy singletons).
using ModuleRegistration = void (*)(ServiceRegistry& registry);

// Every module, in the order start-up registers them. The one list: start-up and the tests'
// app world (tests/support/app_test_world.h) both register exactly these, so a module added
// here reaches every screen test.
std::span<const ModuleRegistration> diModules();

// What the modules build on: interceptors, HTTP clients and API services, the record store.
void initDiCore(SessionRenewalHook renewalHook, ServiceRegistry& registry);
// Every module of diModules(), in order.
void initDiModules(ServiceRegistry& registry);

// initDiCore, then initDiModules: every service of the program.
void initDi(SessionRenewalHook renewalHook, ServiceRegistry& registry);
