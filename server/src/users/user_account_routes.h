#pragma once

#include "http/http_response.h"

namespace zserver {

class Database;
class FileStore;
class PasswordHasher;
class PictureStorage;
class RequestContext;
class Router;
class RunningUploads;

// Credentials and picture of an account: GET /v1/user/logout, PATCH /v1/user/update/{id}
// (generates a password) and POST /v1/user/picture/{id}.
class UserAccountRoutes {
public:
    UserAccountRoutes(Database& database, PasswordHasher& hasher, const FileStore& files,
                      const PictureStorage& pictures, RunningUploads& running)
        : m_database(database), m_hasher(hasher), m_files(files), m_pictures(pictures), m_running(running) {}

    void addTo(Router& router);

    static constexpr int GeneratedPasswordLength = 16;

private:
    void logout(RequestContext& context, HttpResponse& response);
    void generatePassword(RequestContext& context, HttpResponse& response);
    void uploadPicture(RequestContext& context, HttpResponse& response);

    Database& m_database;
    PasswordHasher& m_hasher;
    const FileStore& m_files;
    const PictureStorage& m_pictures;
    RunningUploads& m_running;
};

} // namespace zserver
