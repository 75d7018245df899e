#pragma once

#include "data/core/network/api_methods.h"
#include "data/core/network/api_request_args.h"
#include "data/core/network/http_client.h"
#include "models/common/base_response.h"

#include <QCoroTask>
#include <memory>
#include <optional>

// The one operation every remote call goes through. It sets the base address, places the
// parameters, sends through the client's interceptors, and turns whatever comes back -- a
// reply, an error status, a time-out, a local exception -- into an envelope. It never throws.
//
//   auto api = ServiceRegistry::instance().get<ApiService>(ApiServiceNames::main);
//   ApiService::Args args{.params = Json{{"sortBy", "updated_at"}},
//                         .infinitePaginationParams = InfinitePaginationParams{20, 1}};
//   JsonResponse page = co_await api->getApiResponse(ApiMethods::GET, apiConstants().bundle.base, args);
//
// A JSON GET with page parameters is a list page: its body is read on a worker thread and no
// further than the page's items and the byte cap (ListReplyReader); what lies beyond is dropped
// and logged once as the server's fault.
//
// Build the arguments before the co_await: g++ 12 destroys an aggregate written inside a
// co_await expression twice.
class ApiService {
public:
    using Args = ApiRequestArgs;

    // `listReplyBytes`: the byte cap of a list page (see NetworkTimeouts); 0: none.
    explicit ApiService(std::shared_ptr<HttpClient> client, qint64 listReplyBytes = 0);

    HttpClient& client() { return *m_client; }

    // The reply decoded as JSON.
    QCoro::Task<JsonResponse> getApiResponse(ApiMethods method, QString url, Args args = {});
    // The reply as raw bytes; `onProgress` follows the download of a GET.
    QCoro::Task<BytesResponse> getApiResponse(ApiMethods method, QString url, ProgressCallback onProgress,
                                              Args args = {});

private:
    template <typename T>
    static QCoro::Task<BaseResponse<T>> respond(std::shared_ptr<HttpClient> client, ApiMethods method,
                                                QString url, Args args, ProgressCallback onProgress,
                                                qint64 listReplyBytes);
    static QCoro::Task<void> readListPage(HttpOutcome& outcome, int perPage);
    static RequestOptions prepare(HttpClient& client, ApiMethods method, QString url, Args args,
                                  ProgressCallback onProgress, ResponseType responseType);
    template <typename T> static BaseResponse<T> envelopeOf(HttpOutcome outcome);

    std::shared_ptr<HttpClient> m_client;
    qint64 m_listReplyBytes = 0;
};
