#pragma once

#include "core/session_renewal_hook.h"

class ServiceRegistry;

// The three named HTTP clients and the API services bound to them.
void apiServicesDi(ServiceRegistry& registry);
