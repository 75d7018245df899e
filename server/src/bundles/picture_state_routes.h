#pragma once

#include "http/http_response.h"
#include <string>

namespace zserver {

class Database;
class RequestContext;
class Router;

// Changing the state of a bundle's pictures: solving (POST /v1/bundle/solve/{name} and
// /v1/bundle/solve/{name}/{picture}), archiving (POST /v1/trash/{name}) and restoring
// (POST /v1/trash/restore/{name}). Every change also marks the bundle as changed now.
class PictureStateRoutes {
public:
    explicit PictureStateRoutes(Database& database) : m_database(database) {}

    void addTo(Router& router);

private:
    void solveBundle(RequestContext& context, HttpResponse& response);
    void solvePicture(RequestContext& context, HttpResponse& response);
    void setTrashed(RequestContext& context, HttpResponse& response, bool trashed);

    Database& m_database;
};

} // namespace zserver
