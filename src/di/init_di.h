#pragma once

#include "core/session_renewal_hook.h"

class ServiceRegistry;

// Registers every service of every module (all lazy singletons) and prepares the record
// store. Runs, in order: interceptors, HTTP clients and API services, the record store,
// then the modules auth, user, app settings, bundle, workflow and checklist.
void initDi(SessionRenewalHook renewalHook, ServiceRegistry& registry);
