#include "api_client.h"

std::string ApiClient::Reply::errorCode() const {
    const auto parsed = json();
    if (!parsed.is_object() || !parsed.contains("details") || !parsed["details"].is_object())
        return {};
    return parsed["details"].value("error", std::string());
}

ApiClient::ApiClient(const std::string& host, int port) : m_host(host), m_port(port) {}

httplib::Client ApiClient::connection() const {
    httplib::Client client(m_host, m_port);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(60);
    client.set_write_timeout(60);
    client.set_url_encode(m_encodePaths);
    if (!m_localAddress.empty())
        client.set_interface(m_localAddress);
    return client;
}

httplib::Headers ApiClient::headers() const {
    httplib::Headers all = m_headers;
    if (!m_token.empty())
        all.emplace("Authorization", "Bearer " + m_token);
    return all;
}

ApiClient::Reply ApiClient::from(const httplib::Result& result) {
    Reply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    return reply;
}

ApiClient::Reply ApiClient::get(const std::string& path) {
    return from(connection().Get(path, headers()));
}

ApiClient::Reply ApiClient::send(const std::string& method, const std::string& path,
                                 const nlohmann::json& body) {
    return sendRaw(method, path, body.is_null() ? std::string() : body.dump(), "application/json");
}

ApiClient::Reply ApiClient::sendRaw(const std::string& method, const std::string& path,
                                    const std::string& body, const std::string& contentType) {
    if (method == "POST")
        return from(connection().Post(path, headers(), body, contentType));
    if (method == "PUT")
        return from(connection().Put(path, headers(), body, contentType));
    if (method == "PATCH")
        return from(connection().Patch(path, headers(), body, contentType));
    if (method == "DELETE")
        return from(connection().Delete(path, headers(), body, contentType));
    return from(connection().Get(path, headers()));
}

ApiClient::Reply ApiClient::upload(const std::string& path, const httplib::MultipartFormDataItems& items) {
    return from(connection().Post(path, headers(), items));
}

std::string ApiClient::pathOf(const std::string& address) {
    const auto scheme = address.find("://");
    const auto slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? std::string("/") : address.substr(slash);
}
