#pragma once

#include "http/http_response.h"
#include <nlohmann/json.hpp>
#include <string>

namespace zserver {

class ApiError;

// Writes replies in the shapes the client reads.
class Reply {
public:
    static void json(HttpResponse& response, int status, const nlohmann::ordered_json& body);
    static void error(HttpResponse& response, const ApiError& error);
    // {"message": text} for successful changes that return no record.
    static void done(HttpResponse& response, const std::string& message);
};

} // namespace zserver
