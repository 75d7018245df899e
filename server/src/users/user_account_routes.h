#pragma once

#include <httplib.h>

namespace zserver {

class Database;
class FileStore;
class PasswordHasher;
class PictureStorage;
class RequestContext;
class Router;

// Credentials and picture of an account: GET /v1/user/logout, PATCH /v1/user/update/{id}
// (generates a password) and POST /v1/user/picture/{id}.
class UserAccountRoutes {
public:
    UserAccountRoutes(Database& database, PasswordHasher& hasher, const FileStore& files,
                      const PictureStorage& pictures)
        : m_database(database), m_hasher(hasher), m_files(files), m_pictures(pictures) {}

    void addTo(Router& router);

    static constexpr int GeneratedPasswordLength = 16;

private:
    void logout(RequestContext& context, httplib::Response& response);
    void generatePassword(RequestContext& context, httplib::Response& response);
    void uploadPicture(RequestContext& context, httplib::Response& response);

    Database& m_database;
    PasswordHasher& m_hasher;
    const FileStore& m_files;
    const PictureStorage& m_pictures;
};

} // namespace zserver
