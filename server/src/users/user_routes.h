#pragma once

#include <httplib.h>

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
    void profile(RequestContext& context, httplib::Response& response);
    void list(RequestContext& context, httplib::Response& response);
    void get(RequestContext& context, httplib::Response& response);
    void update(RequestContext& context, httplib::Response& response);
    void remove(RequestContext& context, httplib::Response& response);

    Database& m_database;
    const FileStore& m_files;
};

} // namespace zserver
