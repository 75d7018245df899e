#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class ApiService;

// Times sequential GETs of one small JSON reply on a keep-alive loopback connection, once
// through a bare network manager and once through the request engine with its full
// interceptor chain (token, fallback, app information, logger), in alternating rounds so
// both see the same machine load. The server runs on its own thread.
class EngineBenchmark {
public:
    struct Result {
        double bareMicros = 0;   // per request, median of the rounds
        double engineMicros = 0; // per request, median of the rounds
        double ratio = 0;        // median of the per-round ratios
    };

    EngineBenchmark(QString serverAddress, int requestsPerRound, int rounds);
    Result run();

private:
    QCoro::Task<qint64> bareRound(std::shared_ptr<QNetworkAccessManager> manager, int requests);
    QCoro::Task<qint64> engineRound(ApiService& api, int requests);

    QString m_address;
    int m_requests;
    int m_rounds;
};
