#include "http/http_server.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/server_settings.h"
#include "http/http_connection.h"
#include "http/query_string.h"
#include "http/reply.h"
#include "http/request_context.h"

#include <QDebug>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <sys/resource.h>

namespace zserver {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Moving bytes takes little; two threads keep one slow system call from stalling the rest.
constexpr int NetworkThreads = 2;
// Open files the server keeps for itself: the database, pictures being read or written, spools.
constexpr int ReservedFiles = 512;

ConnectionSettings connectionSettingsOf(const ServerSettings& settings, const std::string& spoolDirectory) {
    ConnectionSettings connection;
    connection.timeouts.header = std::chrono::seconds(settings.headerTimeoutSeconds);
    connection.timeouts.keepAlive = std::chrono::seconds(settings.keepAliveTimeoutSeconds);
    connection.maxJsonBytes = settings.maxJsonBytes;
    connection.maxRequestBytes = settings.maxRequestBytes;
    connection.multipart.maxFiles = settings.maxFilesPerUpload;
    connection.multipart.maxFileBytes = settings.maxFileBytes;
    connection.spoolDirectory = spoolDirectory;
    return connection;
}

} // namespace

HttpServer::HttpServer(const Router& router, Authenticate authenticate, const ServerSettings& settings,
                       const std::string& spoolDirectory)
    : m_router(router), m_authenticate(std::move(authenticate)), m_maxJsonBytes(settings.maxJsonBytes),
      m_connectionSettings(connectionSettingsOf(settings, spoolDirectory)),
      m_registry(settings.maxConnectionsPerAddress, connectionCapacity()), m_workers(std::size_t(settings.workerThreads)),
      m_acceptor(m_io), m_acceptPause(m_io) {}

HttpServer::~HttpServer() {
    stop();
}

int HttpServer::connectionCapacity() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return 1 << 20;
    return std::max(64, int(std::min<rlim_t>(files.rlim_cur, 1 << 20)) - ReservedFiles);
}

int HttpServer::bind(const std::string& host, int port) {
    boost::system::error_code error;
    tcp::endpoint endpoint;
    const auto address = asio::ip::make_address(host, error);
    if (!error) {
        endpoint = tcp::endpoint(address, std::uint16_t(port));
    } else {
        tcp::resolver resolver(m_io);
        const auto found = resolver.resolve(host, std::to_string(port), error);
        if (error || found.empty())
            return -1;
        endpoint = found.begin()->endpoint();
    }
    m_acceptor.open(endpoint.protocol(), error);
    if (error)
        return -1;
    m_acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    m_acceptor.bind(endpoint, error);
    if (!error)
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        m_acceptor.close(error);
        return -1;
    }
    const int bound = m_acceptor.local_endpoint().port();
    const bool ipv6 = endpoint.address().is_v6();
    m_authority = (ipv6 ? "[" + endpoint.address().to_string() + "]" : endpoint.address().to_string()) + ":" +
                  std::to_string(bound);
    return bound;
}

bool HttpServer::start() {
    if (!m_acceptor.is_open() || m_started)
        return false;
    m_started = true;
    accept();
    for (int i = 0; i < NetworkThreads; ++i)
        m_ioThreads.emplace_back([this] {
            auto work = asio::make_work_guard(m_io);
            m_io.run();
        });
    return true;
}

void HttpServer::stop() {
    if (!m_started)
        return;
    m_started = false;
    asio::post(m_io, [this] {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
    });
    m_io.stop();
    for (std::thread& thread : m_ioThreads)
        thread.join();
    m_ioThreads.clear();
    m_workers.stop();
}

void HttpServer::accept() {
    m_acceptor.async_accept(asio::make_strand(m_io), [this](boost::system::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !m_acceptor.is_open())
            return;
        if (error) {
            // Out of descriptors, most likely: try again shortly rather than spin.
            m_acceptPause.expires_after(std::chrono::milliseconds(50));
            m_acceptPause.async_wait([this](boost::system::error_code) { accept(); });
            return;
        }
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        const auto remote = socket.remote_endpoint(ignored);
        auto connection = std::make_shared<HttpConnection>(std::move(socket), remote.address().to_string(), *this,
                                                           m_registry, m_connectionSettings);
        std::weak_ptr<HttpConnection> weak = connection;
        auto executor = connection->executor();
        const auto id = m_registry.admit(remote.address().to_string(), [weak, executor] {
            asio::post(executor, [weak] {
                if (auto alive = weak.lock())
                    alive->evicted();
            });
        });
        if (id)
            asio::post(executor, [connection, id] { connection->start(*id); });
        accept();
    });
}

const Router::Route* HttpServer::routeOf(const std::string& method, const std::string& target) const {
    const auto parsed = QueryString::parse(target);
    return parsed ? m_router.match(method, parsed->segments).route : nullptr;
}

BodyRule HttpServer::bodyRuleFor(const std::string& method, const std::string& target) const {
    const Router::Route* route = routeOf(method, target);
    return route ? route->body : BodyRule::Json;
}

bool HttpServer::mayUpload(const HttpRequest& header) const {
    const Router::Route* route = routeOf(header.method, header.target);
    return !route || !route->access.needsSignIn || !m_uploadGate || m_uploadGate(header.header("Authorization"));
}

void HttpServer::serve(std::shared_ptr<HttpRequest> request, Done done) {
    m_workers.post([this, request = std::move(request), done = std::move(done)] {
        HttpResponse response;
        dispatch(*request, response);
        done(std::move(response));
    });
}

void HttpServer::dispatch(const HttpRequest& request, HttpResponse& response) {
    try {
        auto target = QueryString::parse(request.target);
        if (!target)
            throw ApiError::badRequest(ErrorCode::BadRequest, "The address could not be read.");
        const Router::Match match = m_router.match(request.method == "HEAD" ? "GET" : request.method, target->segments);
        if (!match.route) {
            if (match.pathExists)
                throw ApiError(405, ErrorCode::MethodNotAllowed, "This method is not allowed here.");
            throw ApiError::notFound(ErrorCode::NotFound, "Nothing is served at this address.");
        }
        RequestContext context(request, match.params, std::move(target->query), m_maxJsonBytes, m_authority);
        serveRoute(match, context, response);
    } catch (const ApiError& error) {
        response = HttpResponse();
        Reply::error(response, error);
    } catch (const std::exception& error) {
        const std::string path = request.target.substr(0, request.target.find('?'));
        qWarning("request %s %s failed: %s", request.method.c_str(), path.c_str(), error.what());
        response = HttpResponse();
        Reply::error(response, ApiError(500, ErrorCode::InternalError, "The server failed to handle the request."));
    }
}

void HttpServer::serveRoute(const Router::Match& match, RequestContext& context, HttpResponse& response) {
    const Access access = match.route->access;
    if (access.needsSignIn) {
        context.setCaller(m_authenticate(context));
        if (!RoleText::atLeast(context.caller().user.role, access.minimumRole))
            throw ApiError::forbidden();
    }
    match.route->handler(context, response);
}

} // namespace zserver
