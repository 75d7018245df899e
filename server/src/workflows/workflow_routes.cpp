#include "workflows/workflow_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "bundles/bundle_names.h"
#include "bundles/bundle_repository.h"
#include "bundles/folder_operations.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "http/json_fields.h"
#include "http/reply.h"
#include "http/request_context.h"
#include "http/router.h"
#include "workflows/workflow_json.h"
#include "workflows/workflow_query_reader.h"

namespace zserver {

void WorkflowRoutes::addTo(Router& router) {
    using R = HttpResponse;
    router.add("GET", "/v1/workflow", Access::signedIn(), [this](RequestContext& c, R& r) { list(c, r); });
    router.add("GET", "/v1/workflow/{name}", Access::signedIn(),
               [this](RequestContext& c, R& r) { steps(c, r); });
    // Administrators rename workflows from the steps editor; deleting stays with super administrators.
    router.add("PATCH", "/v1/workflow/{name}", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { rename(c, r); });
    router.add("DELETE", "/v1/workflow/{name}", Access::signedIn(Role::SuperAdmin),
               [this](RequestContext& c, R& r) { remove(c, r); });
}

void WorkflowRoutes::list(RequestContext& context, HttpResponse& response) {
    const BundleListQuery query = WorkflowQueryReader::from(context);
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    {
        auto connection = m_database.acquire();
        PictureRepository pictures(*connection);
        for (const BundleSummary& summary : BundleRepository(*connection).list(query))
            data.push_back(WorkflowJson::workflow(summary, pictures.ofBundle(summary.bundle.id, false),
                                                  context.baseUrl()));
    }
    nlohmann::ordered_json reply;
    reply["data"] = std::move(data);
    Reply::json(response, 200, reply);
}

void WorkflowRoutes::steps(RequestContext& context, HttpResponse& response) {
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    {
        auto connection = m_database.acquire();
        const BundleRow workflow =
            FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Workflow);
        const std::string type = WorkflowJson::typeOf(*BundleRepository(*connection).summary(workflow.id));
        for (const PictureRow& step : PictureRepository(*connection).ofBundle(workflow.id))
            data.push_back(WorkflowJson::step(step, type, context.baseUrl()));
    }
    nlohmann::ordered_json reply;
    reply["data"] = std::move(data);
    Reply::json(response, 200, reply);
}

void WorkflowRoutes::rename(RequestContext& context, HttpResponse& response) {
    const nlohmann::json body = context.jsonBody();
    const std::string newName = JsonFields(body, ErrorCode::InvalidField).requireString("name", 1024);
    m_folders.rename(context.pathParam(0), newName, BundleRow::Kind::Workflow);
    Reply::done(response, "The workflow was renamed.");
}

void WorkflowRoutes::remove(RequestContext& context, HttpResponse& response) {
    // The desktop client's workflow tiles know the name without the prefix; accept both forms.
    std::string name = context.pathParam(0);
    if (BundleNames::kindOf(name) != BundleRow::Kind::Workflow)
        name = BundleNames::WorkflowPrefix + name;
    m_folders.remove(name, BundleRow::Kind::Workflow);
    Reply::done(response, "The workflow was deleted.");
}

} // namespace zserver
