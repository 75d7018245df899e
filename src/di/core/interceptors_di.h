#pragma once

#include "core/session_renewal_hook.h"

class ServiceRegistry;

// The three shared interceptors.
void registerInterceptors(ServiceRegistry& registry, SessionRenewalHook renewalHook);
