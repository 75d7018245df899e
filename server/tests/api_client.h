#pragma once

#include <QString>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

// A small synchronous HTTP client for the server tests, one connection per call (so copies are
// independent). Every call is bounded by the connection and read time-outs set here.
class ApiClient {
public:
    struct Reply {
        int status = 0; // 0 when no reply came
        std::string body;
        std::string contentType;

        nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
        std::string errorCode() const;
    };

    ApiClient(const std::string& host, int port);

    void setToken(const std::string& token) { m_token = token; }
    const std::string& token() const { return m_token; }
    void setHeader(const std::string& name, const std::string& value) { m_headers.emplace(name, value); }
    // Connects from this local address (any of 127.0.0.0/8 on loopback), so the server sees
    // another remote address.
    void setLocalAddress(const std::string& address) { m_localAddress = address; }
    // Sends paths exactly as given; by default httplib escapes what it finds unsafe, a "+"
    // among it.
    void sendPathsVerbatim() { m_encodePaths = false; }

    Reply get(const std::string& path);
    Reply send(const std::string& method, const std::string& path, const nlohmann::json& body);
    Reply sendRaw(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& contentType);
    Reply upload(const std::string& path, const httplib::MultipartFormDataItems& items);

    // The path and query of an absolute address the server handed out.
    static std::string pathOf(const std::string& address);

private:
    httplib::Headers headers() const;
    httplib::Client connection() const;
    static Reply from(const httplib::Result& result);

    std::string m_host;
    int m_port;
    std::string m_token;
    httplib::Headers m_headers;
    std::string m_localAddress;
    bool m_encodePaths = true;
};

// A JSON value as text for QCOMPARE: a string as itself, anything else as its JSON form.
inline QString jsonText(const nlohmann::json& value) {
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}
