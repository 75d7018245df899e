#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zserver {

// A refusal that reaches the client as an error reply: the HTTP status plus the stable code and
// the human-readable message of the body {"message", "details": {"error", "message"}}.
// Handlers throw it; the dispatcher turns it into the reply.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string_view code, std::string message);

    int status() const { return m_status; }
    const std::string& code() const { return m_code; }
    std::string message() const { return what(); }

    nlohmann::ordered_json body() const;
    static nlohmann::ordered_json body(std::string_view code, const std::string& message);

    static ApiError badRequest(std::string_view code, std::string message);
    static ApiError notFound(std::string_view code, std::string message);
    static ApiError forbidden();
    static ApiError conflict(std::string_view code, std::string message);

private:
    int m_status;
    std::string m_code;
};

} // namespace zserver
