#pragma once

#include "http/http_response.h"

namespace zserver {

class Database;
class RequestContext;
class Router;

// Editing the steps of a workflow: PATCH /v1/workflow/sort/{name} {"sort": [names]} puts the
// named steps first, in that order, and keeps the others in their order after them;
// POST /v1/workflow/{name}/{picture} {"title", "description"} sets a step's texts.
class WorkflowStepRoutes {
public:
    explicit WorkflowStepRoutes(Database& database) : m_database(database) {}

    void addTo(Router& router);

    static constexpr std::size_t MaxTitleBytes = 500;
    static constexpr std::size_t MaxDescriptionBytes = 10000;

private:
    void sort(RequestContext& context, HttpResponse& response);
    void setTexts(RequestContext& context, HttpResponse& response);

    Database& m_database;
};

} // namespace zserver
