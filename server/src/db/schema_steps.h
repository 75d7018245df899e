#pragma once

#include <string>
#include <vector>

namespace zserver {

// The SQL of each schema step: step N brings user_version from N to N + 1. Steps are only ever
// appended, never changed once released.
class SchemaSteps {
public:
    static const std::vector<std::string>& all();
};

} // namespace zserver
