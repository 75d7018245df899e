#pragma once

#include "base/role.h"
#include "http/body_rule.h"
#include "http/http_response.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zserver {

class RequestContext;

// Who may call a route: anybody, or a signed-in user with at least the given role.
struct Access {
    bool needsSignIn = true;
    Role minimumRole = Role::User;

    static Access anyone() { return {false, Role::User}; }
    static Access signedIn(Role minimum = Role::User) { return {true, minimum}; }
};

// Routes by method and path pattern ("/v1/bundle/{name}"). A literal segment beats a parameter
// at the same place, so "/v1/user/profile" wins over "/v1/user/{id}".
class Router {
public:
    using Handler = std::function<void(RequestContext&, HttpResponse&)>;

    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Access access;
        Handler handler;
        BodyRule body = BodyRule::Json;
    };

    struct Match {
        const Route* route = nullptr;
        std::vector<std::string> params;
        bool pathExists = false; // some route has this path, maybe for another method
    };

    void add(std::string method, const std::string& pattern, Access access, Handler handler,
             BodyRule body = BodyRule::Json);
    Match match(const std::string& method, const std::vector<std::string>& segments) const;

private:
    std::vector<Route> m_routes;
};

} // namespace zserver
