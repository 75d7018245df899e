#include "workflows/workflow_step_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/iso_time.h"
#include "bundles/bundle_repository.h"
#include "bundles/folder_operations.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "http/json_fields.h"
#include "http/reply.h"
#include "http/request_context.h"
#include "http/router.h"

#include <algorithm>
#include <set>

namespace zserver {

namespace {

ApiError stepNotFound(const std::string& name) {
    return ApiError::notFound(ErrorCode::PictureNotFound, "The workflow has no step named \"" + name + "\".");
}

} // namespace

void WorkflowStepRoutes::addTo(Router& router) {
    using R = HttpResponse;
    router.add("PATCH", "/v1/workflow/sort/{name}", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { sort(c, r); });
    router.add("POST", "/v1/workflow/{name}/{picture}", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { setTexts(c, r); });
}

void WorkflowStepRoutes::sort(RequestContext& context, HttpResponse& response) {
    const nlohmann::json body = context.jsonBody();
    const std::vector<std::string> wanted =
        JsonFields(body, ErrorCode::InvalidField).requireStringList("sort", 10000);
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    const BundleRow workflow =
        FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Workflow);
    PictureRepository pictures(*connection);
    const std::vector<PictureRow> steps = pictures.ofBundle(workflow.id);

    std::vector<std::int64_t> order;
    std::set<std::string> placed;
    for (const std::string& name : wanted) {
        const auto step =
            std::find_if(steps.begin(), steps.end(), [&](const PictureRow& s) { return s.name == name; });
        if (step == steps.end())
            throw stepNotFound(name);
        if (placed.insert(name).second)
            order.push_back(step->id);
    }
    for (const PictureRow& step : steps)
        if (!placed.count(step.name))
            order.push_back(step.id);
    for (std::size_t i = 0; i < order.size(); ++i)
        pictures.setPosition(order[i], int(i));
    BundleRepository(*connection).touch(workflow.id, IsoTime::now());
    transaction.commit();
    Reply::done(response, "The steps were sorted.");
}

void WorkflowStepRoutes::setTexts(RequestContext& context, HttpResponse& response) {
    const nlohmann::json body = context.jsonBody();
    const JsonFields fields(body, ErrorCode::InvalidField);
    const auto title = fields.optionalString("title", MaxTitleBytes);
    const auto description = fields.optionalString("description", MaxDescriptionBytes);
    if (!title && !description)
        throw ApiError::badRequest(ErrorCode::MissingField, "\"title\" or \"description\" is required.");
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    const BundleRow workflow =
        FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Workflow);
    PictureRepository pictures(*connection);
    const auto step = pictures.find(workflow.id, context.pathParam(1));
    if (!step)
        throw stepNotFound(context.pathParam(1));
    pictures.setTexts(step->id, title, description);
    BundleRepository(*connection).touch(workflow.id, IsoTime::now());
    transaction.commit();
    Reply::done(response, "The step was saved.");
}

} // namespace zserver
