#include "bundles/picture_state_routes.h"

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

#include <set>
#include <vector>

namespace zserver {

namespace {

constexpr std::size_t MaxNames = 10000;

ApiError pictureNotFound(const std::string& name) {
    return ApiError::notFound(ErrorCode::PictureNotFound,
                              "The bundle has no picture named \"" + name + "\".");
}

} // namespace

void PictureStateRoutes::addTo(Router& router) {
    using R = HttpResponse;
    const Access admins = Access::signedIn(Role::Admin);
    router.add("POST", "/v1/bundle/solve/{name}", admins,
               [this](RequestContext& c, R& r) { solveBundle(c, r); });
    router.add("POST", "/v1/bundle/solve/{name}/{picture}", admins,
               [this](RequestContext& c, R& r) { solvePicture(c, r); });
    router.add("POST", "/v1/trash/{name}", admins,
               [this](RequestContext& c, R& r) { setTrashed(c, r, true); });
    router.add("POST", "/v1/trash/restore/{name}", admins,
               [this](RequestContext& c, R& r) { setTrashed(c, r, false); });
}

void PictureStateRoutes::solveBundle(RequestContext& context, HttpResponse& response) {
    int solved = 0;
    {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        const BundleRow bundle =
            FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Bundle);
        solved = PictureRepository(*connection).solveAll(bundle.id);
        if (solved > 0)
            BundleRepository(*connection).touch(bundle.id, IsoTime::now());
        transaction.commit();
    }
    nlohmann::ordered_json reply;
    reply["message"] = "The bundle was solved.";
    reply["solved"] = solved;
    Reply::json(response, 200, reply);
}

void PictureStateRoutes::solvePicture(RequestContext& context, HttpResponse& response) {
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    const BundleRow bundle =
        FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Bundle);
    PictureRepository pictures(*connection);
    const auto picture = pictures.find(bundle.id, context.pathParam(1));
    if (!picture)
        throw pictureNotFound(context.pathParam(1));
    // Solved means "was broken and is fixed"; a picture that never showed a fault cannot be.
    if (!picture->broke)
        throw ApiError::conflict(ErrorCode::PictureNotBroken, "The picture is not marked as broken.");
    if (!picture->solved) {
        pictures.setSolved(picture->id);
        BundleRepository(*connection).touch(bundle.id, IsoTime::now());
    }
    transaction.commit();
    Reply::done(response, "The picture was solved.");
}

void PictureStateRoutes::setTrashed(RequestContext& context, HttpResponse& response, bool trashed) {
    const nlohmann::json body = context.jsonBody();
    const std::vector<std::string> names =
        JsonFields(body, ErrorCode::InvalidField).requireStringList("file_name", MaxNames);
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    const BundleRow bundle =
        FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Bundle);
    PictureRepository pictures(*connection);
    // All names are checked before anything changes, so a request either applies fully or not.
    std::vector<PictureRow> targets;
    std::set<std::int64_t> seen;
    for (const std::string& name : names) {
        auto picture = pictures.find(bundle.id, name);
        if (!picture)
            throw pictureNotFound(name);
        if (seen.insert(picture->id).second)
            targets.push_back(*picture);
    }
    int changed = 0;
    for (const PictureRow& picture : targets) {
        if (picture.trashed != trashed) {
            pictures.setTrashed(picture.id, trashed);
            ++changed;
        }
    }
    if (changed > 0)
        BundleRepository(*connection).touch(bundle.id, IsoTime::now());
    transaction.commit();
    nlohmann::ordered_json reply;
    reply["message"] = trashed ? "The pictures were moved to the archive." : "The pictures were restored.";
    reply["changed"] = changed;
    Reply::json(response, 200, reply);
}

} // namespace zserver
