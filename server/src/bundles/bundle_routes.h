#pragma once

#include "http/http_response.h"

namespace zserver {

class BundleUpload;
class Database;
class FolderOperations;
class RequestContext;
class Router;

// The bundles and their pictures: GET and POST /v1/bundle, GET, PATCH and DELETE
// /v1/bundle/{name}.
class BundleRoutes {
public:
    BundleRoutes(Database& database, const BundleUpload& upload, FolderOperations& folders)
        : m_database(database), m_upload(upload), m_folders(folders) {}

    void addTo(Router& router);

private:
    void list(RequestContext& context, HttpResponse& response);
    void pictures(RequestContext& context, HttpResponse& response);
    void upload(RequestContext& context, HttpResponse& response);
    void rename(RequestContext& context, HttpResponse& response);
    void remove(RequestContext& context, HttpResponse& response);

    Database& m_database;
    const BundleUpload& m_upload;
    FolderOperations& m_folders;
};

} // namespace zserver
