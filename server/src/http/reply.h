#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

namespace zserver {

class ApiError;

// Writes replies in the shapes the client reads.
class Reply {
public:
    static void json(httplib::Response& response, int status, const nlohmann::ordered_json& body);
    static void error(httplib::Response& response, const ApiError& error);
    // {"message": text} for successful changes that return no record.
    static void done(httplib::Response& response, const std::string& message);
};

} // namespace zserver
