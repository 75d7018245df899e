#include "workflows/workflow_json.h"

#include "bundles/bundle_json.h"

namespace zserver {

namespace {

nlohmann::ordered_json orNull(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

} // namespace

std::string WorkflowJson::typeOf(const BundleSummary& summary) {
    return summary.isCompletedWorkflow() ? "completed" : "uncompleted";
}

nlohmann::ordered_json WorkflowJson::workflow(const BundleSummary& summary,
                                              const std::vector<PictureRow>& steps,
                                              const std::string& baseUrl) {
    nlohmann::ordered_json json;
    json["id"] = summary.bundle.id;
    json["name"] = summary.bundle.name;
    json["type"] = typeOf(summary);
    json["created_at"] = summary.bundle.createdAt;
    json["updated_at"] = summary.bundle.updatedAt;
    json["images"] = BundleJson::addresses(steps, baseUrl);
    return json;
}

nlohmann::ordered_json WorkflowJson::step(const PictureRow& step, const std::string& type,
                                          const std::string& baseUrl) {
    nlohmann::ordered_json json;
    json["imageUrl"] = BundleJson::addressOf(step, baseUrl);
    json["name"] = step.name;
    json["username"] = step.username.value_or("");
    json["description"] = orNull(step.description);
    json["type"] = type;
    json["created_at"] = step.createdAt;
    json["is_trashed"] = step.trashed;
    json["title"] = orNull(step.title);
    return json;
}

} // namespace zserver
