#include "users/user_account_routes.h"

#include "auth/password_hasher.h"
#include "auth/token_revocations.h"
#include "base/api_error.h"
#include "base/error_code.h"
#include "base/secure_random.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "files/picture_name.h"
#include "files/picture_storage.h"
#include "files/running_uploads.h"
#include "files/upload_parts.h"
#include "http/reply.h"
#include "http/request_context.h"
#include "http/router.h"
#include "users/user_json.h"
#include "users/user_repository.h"

namespace zserver {

namespace {

ApiError userNotFound() {
    return ApiError::notFound(ErrorCode::UserNotFound, "User not found.");
}

const UploadPart& singleFilePart(const RequestContext& context) {
    if (!context.isMultipart())
        throw ApiError(415, ErrorCode::UnsupportedMediaType,
                       "The picture must be sent as multipart form data.");
    const auto files = UploadParts::named(context.raw().parts, "file");
    if (files.size() != 1)
        throw ApiError::badRequest(ErrorCode::MissingField, "Exactly one \"file\" part is required.");
    return *files.front();
}

} // namespace

void UserAccountRoutes::addTo(Router& router) {
    using R = HttpResponse;
    router.add("GET", "/v1/user/logout", Access::signedIn(),
               [this](RequestContext& c, R& r) { logout(c, r); });
    router.add("PATCH", "/v1/user/update/{id}", Access::signedIn(Role::SuperAdmin),
               [this](RequestContext& c, R& r) { generatePassword(c, r); });
    router.add("POST", "/v1/user/picture/{id}", Access::signedIn(),
               [this](RequestContext& c, R& r) { uploadPicture(c, r); }, BodyRule::Upload);
}

void UserAccountRoutes::logout(RequestContext& context, HttpResponse& response) {
    {
        auto connection = m_database.acquire();
        TokenRevocations(*connection).revoke(context.caller().tokenId, context.caller().tokenExpiresAt);
    }
    Reply::done(response, "Signed out.");
}

void UserAccountRoutes::generatePassword(RequestContext& context, HttpResponse& response) {
    const std::string& id = context.pathParam(0);
    {
        auto connection = m_database.acquire();
        if (!UserRepository(*connection).findById(id))
            throw userNotFound();
    }
    const std::string password = SecureRandom::password(GeneratedPasswordLength);
    const std::string hash = m_hasher.hash(password);
    {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        UserRepository users(*connection);
        auto user = users.findById(id);
        if (!user)
            throw userNotFound();
        user->passwordHash = hash;
        users.update(*user);
        // Whoever knew the old password is signed out everywhere; the one asking stays.
        users.endOtherSessions(id, context.caller().tokenId);
        transaction.commit();
    }
    nlohmann::ordered_json reply;
    reply["secret_phrase"] = password;
    Reply::json(response, 200, reply);
}

void UserAccountRoutes::uploadPicture(RequestContext& context, HttpResponse& response) {
    const Caller& caller = context.caller();
    const std::string& id = context.pathParam(0);
    if (id != caller.user.id && caller.user.role != Role::SuperAdmin)
        throw ApiError::forbidden();
    const UploadPart& part = singleFilePart(context);
    {
        auto connection = m_database.acquire();
        if (!UserRepository(*connection).findById(id))
            throw userNotFound();
    }
    const RunningUploads::Held running = m_running.begin();
    const FileRow stored = UploadParts::storePicture(m_pictures, part);
    std::optional<FileRow> replaced;
    UserRecord user;
    try {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        UserRepository users(*connection);
        FileRepository files(*connection);
        auto found = users.findById(id);
        if (!found)
            throw userNotFound();
        user = *found;
        if (user.profileFileId) {
            replaced = files.find(*user.profileFileId);
            files.remove(*user.profileFileId);
        }
        files.insert(stored);
        user.profileFileId = stored.id;
        user.profileFileName = PictureName::fromUpload(part.filename, stored.format);
        users.update(user);
        transaction.commit();
    } catch (...) {
        m_pictures.discard(stored);
        throw;
    }
    if (replaced)
        m_files.remove(*replaced);
    nlohmann::ordered_json reply;
    reply["user"] = UserJson::of(user, context.baseUrl());
    Reply::json(response, 200, reply);
}

} // namespace zserver
