#pragma once

#include "base/caller.h"
#include "http/guarded_server.h"
#include "http/router.h"

#include <functional>
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>

namespace zserver {

class RequestContext;
struct ServerSettings;

// The listening socket and the worker pool (one worker per open connection; see GuardedServer
// for what bounds a connection's hold on it). Every request goes through dispatch(): route
// match, sign-in and role check, the handler, and the translation of anything thrown into an
// error reply, so no handler can leave a request without a well-formed answer.
class HttpServer {
public:
    using Authenticate = std::function<Caller(const RequestContext&)>;

    HttpServer(const Router& router, Authenticate authenticate, const ServerSettings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0 = any free port); returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Starts serving on a thread of its own; returns once the server accepts connections.
    bool start();
    void stop();

private:
    void dispatch(const httplib::Request& request, httplib::Response& response);
    void serve(const Router::Match& match, RequestContext& context, httplib::Response& response);

    const Router& m_router;
    Authenticate m_authenticate;
    std::size_t m_maxJsonBytes;
    std::string m_authority;
    GuardedServer m_server;
    std::thread m_thread;
};

} // namespace zserver
