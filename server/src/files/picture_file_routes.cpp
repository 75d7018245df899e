#include "files/picture_file_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "db/database.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "files/image_variants.h"
#include "http/file_response.h"
#include "http/request_context.h"
#include "http/router.h"

namespace zserver {

namespace {

ApiError fileNotFound() {
    return ApiError::notFound(ErrorCode::FileNotFound, "The file does not exist.");
}

} // namespace

void PictureFileRoutes::addTo(Router& router) {
    router.add("GET", "/v1/file/picture/{id}/{name}", Access::signedIn(),
               [this](RequestContext& c, HttpResponse& r) { serve(c, r); });
}

void PictureFileRoutes::serve(RequestContext& context, HttpResponse& response) {
    const std::string& id = context.pathParam(0);
    if (!FileStore::isValidId(id))
        throw fileNotFound();
    const std::string quality = context.query("quality").value_or("");
    if (!quality.empty() && !ImageVariants::boxOf(quality))
        throw ApiError::badRequest(ErrorCode::InvalidQuery, "\"quality\" must be ld, md or hd.");
    std::optional<FileRow> file;
    {
        auto connection = m_database.acquire();
        file = FileRepository(*connection).find(id);
    }
    if (!file)
        throw fileNotFound();
    const std::string path =
        quality.empty() ? m_store.originalPath(*file) : m_variants.pathFor(*file, quality);
    if (!FileResponse::send(response, path, file->format == "jpeg" ? "image/jpeg" : "image/png"))
        throw fileNotFound();
    // A file id always names the same content, so clients may keep what they fetched.
    response.setHeader("Cache-Control", "private, max-age=86400");
}

} // namespace zserver
