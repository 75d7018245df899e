#pragma once

#include "base/work_slots.h"

#include <httplib.h>

namespace zserver {

class Database;
class ImageVariants;
class RequestContext;
class Router;

// PDF files: GET /v1/report/create/{name} (the report of a bundle) and POST
// /v1/report/checklist. Drawing a report is heavy, so only one per core runs at a time.
class ReportRoutes {
public:
    ReportRoutes(Database& database, const ImageVariants& variants);

    void addTo(Router& router);

private:
    void bundleReport(RequestContext& context, httplib::Response& response);
    void checklist(RequestContext& context, httplib::Response& response);

    Database& m_database;
    const ImageVariants& m_variants;
    WorkSlots m_slots;
};

} // namespace zserver
