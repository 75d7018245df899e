#include "files/appcast_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "http/file_response.h"
#include "http/request_context.h"
#include "http/router.h"

#include <QDir>
#include <algorithm>

namespace zserver {

namespace {

// A plain file name: no separators, no leading dot (which also rules out "." and ".."), no
// control characters. Only such names are joined to the folder.
bool plainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\'; });
}

std::string contentTypeOf(const std::string& name) {
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".json") == 0)
        return "application/json; charset=utf-8";
    return "application/octet-stream";
}

} // namespace

AppcastRoutes::AppcastRoutes(std::string dataDir) : m_folder(std::move(dataDir) + "/appcast") {
    QDir().mkpath(QString::fromStdString(m_folder));
}

void AppcastRoutes::addTo(Router& router) {
    router.add("GET", "/v1/file/appcast/{file}", Access::signedIn(),
               [this](RequestContext& c, HttpResponse& r) { serve(c, r); });
}

void AppcastRoutes::serve(RequestContext& context, HttpResponse& response) {
    const std::string& name = context.pathParam(0);
    if (!plainFileName(name) || !FileResponse::send(response, m_folder + "/" + name, contentTypeOf(name)))
        throw ApiError::notFound(ErrorCode::FileNotFound, "The file does not exist.");
}

} // namespace zserver
