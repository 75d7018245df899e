#include "bundles/bundle_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "bundles/bundle_json.h"
#include "bundles/bundle_query_reader.h"
#include "bundles/bundle_repository.h"
#include "bundles/bundle_upload.h"
#include "bundles/folder_operations.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "http/json_body.h"
#include "http/json_fields.h"
#include "http/paging.h"
#include "http/reply.h"
#include "http/request_context.h"
#include "http/router.h"

namespace zserver {

void BundleRoutes::addTo(Router& router) {
    using R = HttpResponse;
    router.add("GET", "/v1/bundle", Access::signedIn(), [this](RequestContext& c, R& r) { list(c, r); });
    router.add("POST", "/v1/bundle", Access::signedIn(), [this](RequestContext& c, R& r) { upload(c, r); },
               BodyRule::Upload);
    router.add("GET", "/v1/bundle/{name}", Access::signedIn(),
               [this](RequestContext& c, R& r) { pictures(c, r); });
    router.add("PATCH", "/v1/bundle/{name}", Access::signedIn(Role::SuperAdmin),
               [this](RequestContext& c, R& r) { rename(c, r); });
    router.add("DELETE", "/v1/bundle/{name}", Access::signedIn(Role::SuperAdmin),
               [this](RequestContext& c, R& r) { remove(c, r); });
}

void BundleRoutes::list(RequestContext& context, HttpResponse& response) {
    const BundleListQuery query = BundleQueryReader::from(context);
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    {
        auto connection = m_database.acquire();
        PictureRepository pictures(*connection);
        for (const BundleSummary& summary : BundleRepository(*connection).list(query))
            data.push_back(
                BundleJson::bundle(summary, pictures.ofBundle(summary.bundle.id, false), context.baseUrl()));
    }
    nlohmann::ordered_json reply;
    reply["data"] = std::move(data);
    Reply::json(response, 200, reply);
}

void BundleRoutes::pictures(RequestContext& context, HttpResponse& response) {
    const nlohmann::json filter = JsonBody::parseObject(context.query("filter").value_or(""), 4096,
                                                        ErrorCode::InvalidQuery, "\"filter\"");
    const auto trashed = JsonFields(filter, ErrorCode::InvalidQuery).optionalBool("is_trashed");
    const auto all = context.query("all");
    if (all && *all != "true" && *all != "false")
        throw ApiError::badRequest(ErrorCode::InvalidQuery, "\"all\" must be true or false.");
    const bool everything = all == "true";
    const Paging paging = everything ? Paging{} : Paging::from(context);
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    {
        auto connection = m_database.acquire();
        const BundleRow bundle =
            FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Bundle);
        const auto rows = PictureRepository(*connection)
                              .ofBundle(bundle.id, trashed, everything ? -1 : paging.limit,
                                        everything ? 0 : paging.offset());
        for (const PictureRow& picture : rows)
            data.push_back(BundleJson::picture(picture, context.baseUrl()));
    }
    nlohmann::ordered_json reply;
    reply["data"] = std::move(data);
    Reply::json(response, 200, reply);
}

void BundleRoutes::upload(RequestContext& context, HttpResponse& response) {
    const BundleUpload::Outcome outcome = m_upload.apply(context);
    nlohmann::ordered_json reply;
    reply["message"] = outcome.created ? "The folder was created." : "The pictures were added.";
    reply["name"] = outcome.folder.name;
    reply["stored"] = outcome.stored;
    // "skipped" names the files left out, as it always did; "refused" says why for each.
    nlohmann::ordered_json skipped = nlohmann::ordered_json::array();
    nlohmann::ordered_json refused = nlohmann::ordered_json::array();
    for (const BundleUpload::Refusal& refusal : outcome.refused) {
        skipped.push_back(refusal.name);
        refused.push_back({{"name", refusal.name}, {"reason", refusal.reason}, {"message", refusal.message}});
    }
    reply["skipped"] = std::move(skipped);
    reply["refused"] = std::move(refused);
    Reply::json(response, outcome.created ? 201 : 200, reply);
}

void BundleRoutes::rename(RequestContext& context, HttpResponse& response) {
    const nlohmann::json body = context.jsonBody();
    const std::string newName = JsonFields(body, ErrorCode::InvalidField).requireString("name", 1024);
    m_folders.rename(context.pathParam(0), newName, BundleRow::Kind::Bundle);
    Reply::done(response, "The bundle was renamed.");
}

void BundleRoutes::remove(RequestContext& context, HttpResponse& response) {
    m_folders.remove(context.pathParam(0), BundleRow::Kind::Bundle);
    Reply::done(response, "The bundle was deleted.");
}

} // namespace zserver
