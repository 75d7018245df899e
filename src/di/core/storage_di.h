#pragma once

#include "core/session_renewal_hook.h"

class ServiceRegistry;

// The settings store and the record store (its folder and record formats; boxes open on first use).
void prepareStorage(ServiceRegistry& registry);
