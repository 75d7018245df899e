#pragma once

#include "http/http_response.h"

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
    void list(RequestContext& context, HttpResponse& response);
    void steps(RequestContext& context, HttpResponse& response);
    void rename(RequestContext& context, HttpResponse& response);
    void remove(RequestContext& context, HttpResponse& response);

    Database& m_database;
    FolderOperations& m_folders;
};

} // namespace zserver
