#pragma once

#include <httplib.h>

namespace zserver {

class Database;
class FolderOperations;
class RequestContext;
class Router;

// The workflows: GET /v1/workflow (list), GET, PATCH (rename) and DELETE /v1/workflow/{name}.
// New workflows and new step pictures come through the bundle upload.
class WorkflowRoutes {
public:
    WorkflowRoutes(Database& database, FolderOperations& folders)
        : m_database(database), m_folders(folders) {}

    void addTo(Router& router);

private:
    void list(RequestContext& context, httplib::Response& response);
    void steps(RequestContext& context, httplib::Response& response);
    void rename(RequestContext& context, httplib::Response& response);
    void remove(RequestContext& context, httplib::Response& response);

    Database& m_database;
    FolderOperations& m_folders;
};

} // namespace zserver
