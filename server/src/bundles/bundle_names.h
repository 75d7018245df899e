#pragma once

#include "bundles/bundle_row.h"

#include <string>

namespace zserver {

// Names of bundles and workflows. A name is only ever a key: it may hold "/" or "..", and it
// never becomes a path.
class BundleNames {
public:
    static constexpr const char* WorkflowPrefix = "ARBEITSABLAUF";
    static constexpr int MaxLength = 200;

    static BundleRow::Kind kindOf(const std::string& name);
    // 1–200 characters, no control characters, no spaces at either end, not "." or "..", and
    // for a workflow something other than those after the prefix. Throws a 400 ApiError
    // (invalid_name) otherwise.
    static void check(const std::string& name);
};

} // namespace zserver
