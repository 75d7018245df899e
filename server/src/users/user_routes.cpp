#include "users/user_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "http/json_fields.h"
#include "http/reply.h"
#include "http/request_context.h"
#include "http/router.h"
#include "users/user_field_rules.h"
#include "users/user_json.h"
#include "users/user_query_reader.h"
#include "users/user_repository.h"

namespace zserver {

namespace {

ApiError userNotFound() {
    return ApiError::notFound(ErrorCode::UserNotFound, "User not found.");
}

ApiError lastSuperAdmin() {
    return ApiError::conflict(ErrorCode::LastSuperAdmin,
                              "The last super administrator cannot be removed or demoted.");
}

// Applies the members of a PUT body to `user`.
void applyChanges(const JsonFields& fields, UserRecord& user) {
    if (const auto name = fields.optionalString("username", 1024))
        user.username = UserFieldRules::username(*name);
    if (fields.has("email"))
        user.email = UserFieldRules::email(*fields.optionalString("email", 1024));
    if (const auto roleText = fields.optionalString("role", 32)) {
        const auto role = RoleText::parse(*roleText);
        if (!role)
            throw ApiError::badRequest(ErrorCode::InvalidRole,
                                       "The role must be SUPER_ADMIN, ADMIN or USER.");
        user.role = *role;
    }
}

} // namespace

void UserRoutes::addTo(Router& router) {
    using R = HttpResponse;
    router.add("GET", "/v1/user/profile", Access::signedIn(),
               [this](RequestContext& c, R& r) { profile(c, r); });
    router.add("GET", "/v1/user", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { list(c, r); });
    router.add("GET", "/v1/user/{id}", Access::signedIn(), [this](RequestContext& c, R& r) { get(c, r); });
    router.add("PUT", "/v1/user/{id}", Access::signedIn(Role::SuperAdmin),
               [this](RequestContext& c, R& r) { update(c, r); });
    router.add("DELETE", "/v1/user/{id}", Access::signedIn(Role::SuperAdmin),
               [this](RequestContext& c, R& r) { remove(c, r); });
}

void UserRoutes::profile(RequestContext& context, HttpResponse& response) {
    Reply::json(response, 200, UserJson::of(context.caller().user, context.baseUrl()));
}

void UserRoutes::list(RequestContext& context, HttpResponse& response) {
    const UserQuery query = UserQueryReader::from(context);
    std::vector<UserRecord> users;
    {
        auto connection = m_database.acquire();
        users = UserRepository(*connection).list(query);
    }
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const UserRecord& user : users)
        data.push_back(UserJson::of(user, context.baseUrl()));
    nlohmann::ordered_json reply;
    reply["data"] = std::move(data);
    Reply::json(response, 200, reply);
}

void UserRoutes::get(RequestContext& context, HttpResponse& response) {
    const Caller& caller = context.caller();
    const std::string& id = context.pathParam(0);
    if (id != caller.user.id && !RoleText::atLeast(caller.user.role, Role::Admin))
        throw ApiError::forbidden();
    std::optional<UserRecord> user;
    {
        auto connection = m_database.acquire();
        user = UserRepository(*connection).findById(id);
    }
    if (!user)
        throw userNotFound();
    Reply::json(response, 200, UserJson::of(*user, context.baseUrl()));
}

void UserRoutes::update(RequestContext& context, HttpResponse& response) {
    const nlohmann::json body = context.jsonBody();
    const JsonFields fields(body, ErrorCode::InvalidField);
    UserRecord user;
    try {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        UserRepository users(*connection);
        auto found = users.findById(context.pathParam(0));
        if (!found)
            throw userNotFound();
        user = *found;
        applyChanges(fields, user);
        // A name stored as it came before invisible characters were refused stays; a new one
        // may not look like another user's.
        if (user.username != found->username && users.nameTaken(user.username, user.id))
            throw SqlConstraintError("the name looks like one that is taken");
        if (found->role == Role::SuperAdmin && user.role != Role::SuperAdmin &&
            users.countWithRole(Role::SuperAdmin) <= 1)
            throw lastSuperAdmin();
        users.update(user);
        transaction.commit();
    } catch (const SqlConstraintError&) {
        throw ApiError::conflict(ErrorCode::UsernameTaken, "This user name is already taken.");
    }
    nlohmann::ordered_json reply;
    reply["user"] = UserJson::of(user, context.baseUrl());
    Reply::json(response, 200, reply);
}

void UserRoutes::remove(RequestContext& context, HttpResponse& response) {
    std::optional<FileRow> picture;
    {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        UserRepository users(*connection);
        const auto user = users.findById(context.pathParam(0));
        if (!user)
            throw userNotFound();
        if (user->role == Role::SuperAdmin && users.countWithRole(Role::SuperAdmin) <= 1)
            throw lastSuperAdmin();
        users.remove(user->id);
        if (user->profileFileId) {
            FileRepository files(*connection);
            picture = files.find(*user->profileFileId);
            files.remove(*user->profileFileId);
        }
        transaction.commit();
    }
    // The file goes only after the row is gone for good, so a failed commit never leaves a
    // row pointing at nothing.
    if (picture)
        m_files.remove(*picture);
    Reply::done(response, "The user was deleted.");
}

} // namespace zserver
