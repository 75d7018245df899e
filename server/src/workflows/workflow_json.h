#pragma once

#include "bundles/bundle_row.h"
#include "bundles/picture_row.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zserver {

// Workflows and their steps on the wire. A workflow is "completed" when it has steps and every
// step has a title and a description, "uncompleted" otherwise.
class WorkflowJson {
public:
    static std::string typeOf(const BundleSummary& summary);
    // "id", "name", "type", "created_at", "updated_at", "images".
    static nlohmann::ordered_json workflow(const BundleSummary& summary, const std::vector<PictureRow>& steps,
                                           const std::string& baseUrl);
    // "imageUrl", "name", "username", "description", "type", "created_at", "is_trashed", "title".
    static nlohmann::ordered_json step(const PictureRow& step, const std::string& type,
                                       const std::string& baseUrl);
};

} // namespace zserver
