#include "http/reply.h"

#include "base/api_error.h"

namespace zserver {

void Reply::json(HttpResponse& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    // Replace rather than reject text that is not UTF-8, so a stored oddity never fails a reply.
    response.setContent(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

void Reply::error(HttpResponse& response, const ApiError& error) {
    json(response, error.status(), error.body());
}

void Reply::done(HttpResponse& response, const std::string& message) {
    nlohmann::ordered_json body;
    body["message"] = message;
    json(response, 200, body);
}

} // namespace zserver
