#include "core/app_identity.h"
#include "engine_benchmark.h"
#include "support/loopback_http_server.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <cstdio>

namespace {
// The server answers from its own thread, so its work does not mix into the client's loop.
class ServerThread final : public QThread {
public:
    QString address;
    QSemaphore ready;

protected:
    void run() override {
        LoopbackHttpServer server;
        server.route("GET", "/v1/ping",
                     LoopbackResponse::json(200, {{"pong", true}, {"at", "2024-03-05T10:00:00"}}));
        if (server.listen())
            address = server.address();
        ready.release();
        exec();
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.0.0"), AppIdentity::Channel::test));
    const int requests = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 60;

    ServerThread server;
    server.start();
    server.ready.acquire();
    if (server.address.isEmpty()) {
        std::fprintf(stderr, "could not listen on loopback\n");
        return 1;
    }

    const EngineBenchmark::Result result = EngineBenchmark(server.address, requests, rounds).run();
    std::printf("bare QNetworkAccessManager GET: %8.1f us/request\n", result.bareMicros);
    std::printf("request engine GET:             %8.1f us/request\n", result.engineMicros);
    std::printf("ratio (engine / bare):          %8.3f  (median of %d rounds of %d requests each)\n",
                result.ratio, rounds, requests);

    server.quit();
    server.wait();
    return 0;
}
