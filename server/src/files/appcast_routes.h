#pragma once

#include "http/http_response.h"
#include <string>

namespace zserver {

class RequestContext;
class Router;

// The update feed: GET /v1/file/appcast/{file} serves files lying directly in DIR/appcast
// (versions.json and the installers) to signed-in users.
class AppcastRoutes {
public:
    explicit AppcastRoutes(std::string dataDir);

    void addTo(Router& router);

private:
    void serve(RequestContext& context, HttpResponse& response);

    std::string m_folder;
};

} // namespace zserver
