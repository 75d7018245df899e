#pragma once

#include "data/core/network/http_outcome.h"

#include <QCoroTask>
#include <memory>

class QNetworkAccessManager;

// Sends a failed request once more on a fresh client without interceptors: base address
// read now (so a relative path follows the current server, an absolute one keeps its
// address), the failed request's time-outs, and the same method, path, query, body,
// headers, reply type, progress callback and transfer (so the screen watching it can
// still stop it).
QCoro::Task<HttpOutcome> repeatRequest(std::shared_ptr<QNetworkAccessManager> manager, RequestOptions failed);
