#pragma once

#include "base/caller.h"
#include "http/connection_host.h"
#include "http/connection_registry.h"
#include "http/connection_settings.h"
#include "http/router.h"
#include "http/worker_pool.h"

#include <utility> // before Asio: Boost 1.74 uses std::exchange without it under C++20

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zserver {

class RequestContext;
struct ServerSettings;

// The listener: a few network threads (Asio) carry every connection, however many wait, and a
// pool of workers answers complete requests. Every request goes through dispatch(): route
// match, sign-in and role check, the handler, and the translation of anything thrown into an
// error reply, so no handler can leave a request without a well-formed answer.
class HttpServer : public ConnectionHost {
public:
    using Authenticate = std::function<Caller(const RequestContext&)>;

    // Uploads are spooled in `spoolDirectory` while they arrive.
    HttpServer(const Router& router, Authenticate authenticate, const ServerSettings& settings,
               const std::string& spoolDirectory);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0 = any free port); returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Starts serving; returns once the server accepts connections.
    bool start();
    void stop();

    // How many connections the open-file limit leaves room for.
    static int connectionCapacity();

    // Tells from an Authorization header whether it carries a token worth reading an upload for.
    void setUploadGate(std::function<bool(const std::string& authorization)> gate) { m_uploadGate = std::move(gate); }

    BodyRule bodyRuleFor(const std::string& method, const std::string& target) const override;
    bool mayUpload(const HttpRequest& header) const override;
    void serve(std::shared_ptr<HttpRequest> request, Done done) override;

private:
    void accept();
    const Router::Route* routeOf(const std::string& method, const std::string& target) const;
    void dispatch(const HttpRequest& request, HttpResponse& response);
    void serveRoute(const Router::Match& match, RequestContext& context, HttpResponse& response);

    const Router& m_router;
    Authenticate m_authenticate;
    std::function<bool(const std::string&)> m_uploadGate;
    std::size_t m_maxJsonBytes;
    std::string m_authority;
    ConnectionSettings m_connectionSettings;
    ConnectionRegistry m_registry;
    WorkerPool m_workers;
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_acceptPause;
    std::vector<std::thread> m_ioThreads;
    bool m_started = false;
};

} // namespace zserver
