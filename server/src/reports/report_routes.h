#pragma once

#include "base/work_slots.h"

#include "http/http_response.h"

namespace zserver {

class Database;
class FileStore;
class ImageVariants;
class RequestContext;
class Router;

// PDF files: GET /v1/report/create/{name} (the report of a bundle) and POST
// /v1/report/checklist. Drawing a report is heavy, so only one per core runs at a time. A
// bundle's report is written page by page into a private work file and sent from there, so
// its size costs disk, not memory.
class ReportRoutes {
public:
    ReportRoutes(Database& database, const FileStore& files, const ImageVariants& variants);

    void addTo(Router& router);

private:
    void bundleReport(RequestContext& context, HttpResponse& response);
    void checklist(RequestContext& context, HttpResponse& response);

    Database& m_database;
    const FileStore& m_files;
    const ImageVariants& m_variants;
    WorkSlots m_slots;
};

} // namespace zserver
