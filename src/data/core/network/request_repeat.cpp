#include "data/core/network/request_repeat.h"

#include "data/constants/api_constants.h"
#include "data/core/network/http_client.h"

QCoro::Task<HttpOutcome> repeatRequest(std::shared_ptr<QNetworkAccessManager> manager,
                                       RequestOptions failed) {
    HttpClientOptions options;
    options.baseUrl = apiConstants().versionedBase();
    options.timeouts = failed.timeouts;
    options.responseType = failed.responseType;
    const HttpClient client(std::move(manager), options);

    RequestOptions repeat = client.newRequest();
    repeat.method = failed.method;
    repeat.path = failed.path;
    repeat.query = failed.query;
    repeat.body = failed.body;
    repeat.headers = failed.headers;
    repeat.onReceiveProgress = failed.onReceiveProgress;
    repeat.transfer = failed.transfer;
    repeat.bodyFile = failed.bodyFile;
    repeat.maxBodyBytes = failed.maxBodyBytes;
    co_return co_await client.fetch(std::move(repeat));
}
