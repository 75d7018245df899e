#pragma once

#include "http/http_response.h"

namespace zserver {

class Database;
class FileStore;
class RequestContext;
class Router;

// Reading and administering accounts: GET /v1/user/profile, GET /v1/user (list),
// GET, PUT and DELETE /v1/user/{id}.
class UserRoutes {
public:
    UserRoutes(Database& database, const FileStore& files) : m_database(database), m_files(files) {}

    void addTo(Router& router);

private:
    void profile(RequestContext& context, HttpResponse& response);
    void list(RequestContext& context, HttpResponse& response);
    void get(RequestContext& context, HttpResponse& response);
    void update(RequestContext& context, HttpResponse& response);
    void remove(RequestContext& context, HttpResponse& response);

    Database& m_database;
    const FileStore& m_files;
};

} // namespace zserver
