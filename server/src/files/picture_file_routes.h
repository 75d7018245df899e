#pragma once

#include "http/http_response.h"

namespace zserver {

class Database;
class FileStore;
class ImageVariants;
class RequestContext;
class Router;

// GET /v1/file/picture/{id}/{name}[?quality=ld|md|hd] — every stored picture, for any
// signed-in user.
class PictureFileRoutes {
public:
    PictureFileRoutes(Database& database, const FileStore& store, const ImageVariants& variants)
        : m_database(database), m_store(store), m_variants(variants) {}

    void addTo(Router& router);

private:
    void serve(RequestContext& context, HttpResponse& response);

    Database& m_database;
    const FileStore& m_store;
    const ImageVariants& m_variants;
};

} // namespace zserver
