#include "http/http_server.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/server_settings.h"
#include "http/query_string.h"
#include "http/reply.h"
#include "http/request_context.h"

#include <QDebug>
#include <chrono>

namespace zserver {

namespace {

// Fills the body of replies that httplib produced on its own (unreadable request, too large).
httplib::Server::HandlerResponse fillEmptyError(const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty())
        return httplib::Server::HandlerResponse::Unhandled;
    std::string_view code = ErrorCode::BadRequest;
    std::string message = "The request could not be read.";
    if (response.status == 404) {
        code = ErrorCode::NotFound;
        message = "Nothing is served at this address.";
    } else if (response.status == 413) {
        code = ErrorCode::PayloadTooLarge;
        message = "The request is too large.";
    } else if (response.status >= 500) {
        code = ErrorCode::InternalError;
        message = "The server failed to handle the request.";
    }
    Reply::error(response, ApiError(response.status, code, message));
    return httplib::Server::HandlerResponse::Handled;
}

ConnectionTimeouts timeoutsOf(const ServerSettings& settings) {
    ConnectionTimeouts timeouts;
    timeouts.header = std::chrono::seconds(settings.headerTimeoutSeconds);
    timeouts.keepAlive = std::chrono::seconds(settings.keepAliveTimeoutSeconds);
    return timeouts;
}

} // namespace

HttpServer::HttpServer(const Router& router, Authenticate authenticate, const ServerSettings& settings)
    : m_router(router), m_authenticate(std::move(authenticate)), m_maxJsonBytes(settings.maxJsonBytes),
      m_server(timeoutsOf(settings), settings.maxConnectionsPerAddress) {
    const std::size_t threads = std::size_t(settings.workerThreads);
    const ConnectionTimeouts timeouts = timeoutsOf(settings);
    m_server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_server.set_tcp_nodelay(true);
    m_server.set_payload_max_length(settings.maxRequestBytes);
    m_server.set_keep_alive_max_count(1000);
    // httplib puts these on every accepted socket as well.
    m_server.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(timeouts.read));
    m_server.set_write_timeout(std::chrono::duration_cast<std::chrono::seconds>(timeouts.write));
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_server.Put(".*", handler);
    m_server.Patch(".*", handler);
    m_server.Delete(".*", handler);
    m_server.set_error_handler(httplib::Server::HandlerWithResponse(fillEmptyError));
    m_server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.body.clear();
            response.status = 500;
        });
}

HttpServer::~HttpServer() {
    stop();
}

int HttpServer::bind(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    m_server.set_address_family(ipv6 ? AF_INET6 : AF_INET);
    if (port == 0)
        port = m_server.bind_to_any_port(host);
    else if (!m_server.bind_to_port(host, port))
        port = -1;
    if (port > 0) {
        m_server.widenBacklog();
        m_authority = (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
    }
    return port;
}

bool HttpServer::start() {
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void HttpServer::stop() {
    if (!m_thread.joinable())
        return;
    m_server.stop();
    m_thread.join();
}

void HttpServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    try {
        auto target = QueryString::parse(request.target);
        if (!target)
            throw ApiError::badRequest(ErrorCode::BadRequest, "The address could not be read.");
        const Router::Match match =
            m_router.match(request.method == "HEAD" ? "GET" : request.method, target->segments);
        if (!match.route) {
            if (match.pathExists)
                throw ApiError(405, ErrorCode::MethodNotAllowed, "This method is not allowed here.");
            throw ApiError::notFound(ErrorCode::NotFound, "Nothing is served at this address.");
        }
        RequestContext context(request, match.params, std::move(target->query), m_maxJsonBytes, m_authority);
        serve(match, context, response);
    } catch (const ApiError& error) {
        Reply::error(response, error);
    } catch (const std::exception& error) {
        qWarning("request %s %s failed: %s", request.method.c_str(), request.path.c_str(), error.what());
        Reply::error(response,
                     ApiError(500, ErrorCode::InternalError, "The server failed to handle the request."));
    }
}

void HttpServer::serve(const Router::Match& match, RequestContext& context, httplib::Response& response) {
    const Access access = match.route->access;
    if (access.needsSignIn) {
        context.setCaller(m_authenticate(context));
        if (!RoleText::atLeast(context.caller().user.role, access.minimumRole))
            throw ApiError::forbidden();
    }
    match.route->handler(context, response);
}

} // namespace zserver
