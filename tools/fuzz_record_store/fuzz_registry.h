#pragma once

#include "data/core/record_store/type_registry.h"

// The record formats the program registers at start-up.
const TypeRegistry& fuzzRegistry();
