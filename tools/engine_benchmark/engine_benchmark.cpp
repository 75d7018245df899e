#include "engine_benchmark.h"

#include "data/core/network/api_service_names.h"
#include "support/jwt_token.h"
#include "support/network_testbed.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {
// Runs a round on a real event loop (a polling wait would add its own sleeps to every
// request), for at most `timeoutMs`. A failed or unfinished round ends the benchmark.
qint64 runRound(QCoro::Task<qint64> round, int timeoutMs) {
    QEventLoop loop;
    QObject context;
    qint64 nanoseconds = -1;
    QCoro::connect(std::move(round), &context, [&](qint64 result) {
        nanoseconds = result;
        loop.quit();
    });
    if (nanoseconds < 0) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (nanoseconds < 0)
        throw std::runtime_error("a round failed or did not finish");
    return nanoseconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

EngineBenchmark::EngineBenchmark(QString serverAddress, int requestsPerRound, int rounds)
    : m_address(std::move(serverAddress)), m_requests(requestsPerRound), m_rounds(rounds) {}

QCoro::Task<qint64> EngineBenchmark::bareRound(std::shared_ptr<QNetworkAccessManager> manager, int requests) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < requests; ++i) {
        // Each call names its address, as any caller of a bare manager would.
        QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(m_address + QStringLiteral("/v1/ping"))));
        co_await reply;
        // The documented way to drop a reply once it has finished.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty())
            co_return -1;
    }
    co_return clock.nsecsElapsed();
}

QCoro::Task<qint64> EngineBenchmark::engineRound(ApiService& api, int requests) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < requests; ++i) {
        const JsonResponse response = co_await api.getApiResponse(ApiMethods::GET, QStringLiteral("/ping"));
        if (response.code() != 200 || !response.data())
            co_return -1;
    }
    co_return clock.nsecsElapsed();
}

EngineBenchmark::Result EngineBenchmark::run() {
    auto manager = std::make_shared<QNetworkAccessManager>();
    NetworkTestbed bed(m_address, m_address, manager);
    bed.sessions().setToken(jwtToken({{"sub", "7"}}));
    bed.settings().setString(QStringLiteral("locale"), QStringLiteral("en"));
    ApiService& api = bed.service(ApiServiceNames::main);

    // Warm-up: connection, thread pools, first allocations.
    runRound(bareRound(manager, 50), 60000);
    runRound(engineRound(api, 50), 60000);

    // Short alternating batches: a change of machine load hits both sides alike, and the
    // median of the per-batch ratios ignores the batches it hit in between.
    std::vector<double> bare;
    std::vector<double> engine;
    std::vector<double> ratios;
    for (int round = 0; round < m_rounds; ++round) {
        const double bareMicros = runRound(bareRound(manager, m_requests), 600000) / 1000.0 / m_requests;
        const double engineMicros = runRound(engineRound(api, m_requests), 600000) / 1000.0 / m_requests;
        bare.push_back(bareMicros);
        engine.push_back(engineMicros);
        ratios.push_back(engineMicros / bareMicros);
    }
    return Result{median(bare), median(engine), median(ratios)};
}
