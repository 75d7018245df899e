#include "data/core/network/api_service.h"

#include "core/logging.h"
#include "data/constants/api_constants.h"
#include "data/utils/list_reply_reader.h"

#include <stdexcept>

namespace {
template <typename T> std::optional<T> dataAs(const ResponseData& data);

template <> std::optional<Json> dataAs<Json>(const ResponseData& data) {
    if (const auto* json = std::get_if<Json>(&data))
        return *json;
    if (const auto* bytes = std::get_if<QByteArray>(&data))
        return Json(bytes->toStdString());
    return std::nullopt;
}

template <> std::optional<QByteArray> dataAs<QByteArray>(const ResponseData& data) {
    if (const auto* bytes = std::get_if<QByteArray>(&data))
        return *bytes;
    if (const auto* json = std::get_if<Json>(&data))
        return QByteArray::fromStdString(json->is_string() ? json->get<std::string>() : json->dump());
    return QByteArray();
}

// The text form of a reply body that is not a map.
std::string textOf(const ResponseData& data) {
    if (const auto* json = std::get_if<Json>(&data))
        return json->is_string() ? json->get<std::string>()
                                 : json->dump(-1, ' ', false, Json::error_handler_t::replace);
    if (const auto* bytes = std::get_if<QByteArray>(&data))
        return bytes->toStdString();
    return {};
}

void putMessageIfAbsent(std::optional<Json>& errors, const char* message) {
    if (errors && errors->is_object() && !errors->contains("message"))
        (*errors)["message"] = message;
}
} // namespace

ApiService::ApiService(std::shared_ptr<HttpClient> client, qint64 listReplyBytes)
    : m_client(std::move(client)), m_listReplyBytes(listReplyBytes) {}

QCoro::Task<JsonResponse> ApiService::getApiResponse(ApiMethods method, QString url, Args args) {
    return respond<Json>(m_client, method, std::move(url), std::move(args), nullptr, m_listReplyBytes);
}

QCoro::Task<BytesResponse> ApiService::getApiResponse(ApiMethods method, QString url,
                                                      ProgressCallback onProgress, Args args) {
    return respond<QByteArray>(m_client, method, std::move(url), std::move(args), std::move(onProgress), 0);
}

RequestOptions ApiService::prepare(HttpClient& client, ApiMethods method, QString url, Args args,
                                   ProgressCallback onProgress, ResponseType responseType) {
    std::optional<Json> params = std::move(args.params);
    if (args.infinitePaginationParams) {
        if (!params || params->is_null())
            params = Json::object();
        (*params)["limit"] = args.infinitePaginationParams->perPage;
        (*params)["page"] = args.infinitePaginationParams->currentPage;
    }

    client.options().baseUrl = apiConstants().versionedBase();
    client.options().responseType = responseType;
    // The request's own copy: later changes of the shared options do not reach it.
    RequestOptions request = client.newRequest();
    request.method = httpVerb(method);
    request.path = std::move(url);
    request.transfer = std::move(args.transfer);
    if (args.cap) {
        request.timeouts.maxBytes = args.cap->maxBytes;
        if (args.cap->total.count() > 0)
            request.timeouts.total = args.cap->total;
    }
    if (responseType == ResponseType::bytes)
        request.bodyFile = std::move(args.bodyFile);

    switch (method) {
    case ApiMethods::GET:
        if (params && !params->is_null()) {
            if (!params->is_object())
                throw std::invalid_argument("the query parameters of a GET must be a map");
            request.query = std::move(*params);
        }
        request.onReceiveProgress = std::move(onProgress);
        break;
    case ApiMethods::POST:
        if (args.formData) {
            request.body = std::move(args.formData);
            // An upload of many pictures may rightly take minutes: only its pace is judged.
            request.timeouts.total = std::chrono::milliseconds::zero();
        }
        else if (params)
            request.body = std::move(*params);
        break;
    case ApiMethods::PUT:
    case ApiMethods::DELETE:
    case ApiMethods::PATCH:
        if (params)
            request.body = std::move(*params);
        break;
    }
    return request;
}

template <typename T> BaseResponse<T> ApiService::envelopeOf(HttpOutcome outcome) {
    if (auto* response = std::get_if<HttpResponse>(&outcome)) {
        const int status = response->statusCode.value_or(200);
        if (status >= 200 && status <= 208)
            return BaseResponse<T>(std::nullopt, 200, status, Json::object(), dataAs<T>(response->data));
        return BaseResponse<T>(std::nullopt, status, status, Json::object(), std::nullopt);
    }

    const HttpError& error = std::get<HttpError>(outcome);
    std::optional<Json> errors = Json::object();
    if (error.kind == HttpErrorKind::badResponse || error.kind == HttpErrorKind::unknown) {
        if (error.message.contains(QLatin1String(socketExceptionMarker))) {
            putMessageIfAbsent(errors, "Connection is unstable");
        } else {
            const ResponseData body = error.response ? error.response->data : ResponseData();
            const Json* json = std::get_if<Json>(&body);
            if (json && json->is_object())
                errors = *json;
            else if (std::holds_alternative<std::monostate>(body))
                errors = std::nullopt;
            else
                (*errors)["message"] = textOf(body);
        }
    }

    std::optional<int> code;
    if (error.response && error.response->statusCode) {
        const int status = *error.response->statusCode;
        code = (status == 401 || status == 403) ? 404 : status;
    }
    if (error.kind == HttpErrorKind::connectionTimeout) {
        putMessageIfAbsent(errors, "cant_establish_connection");
        code = 408;
    }
    if (error.kind == HttpErrorKind::tooLarge) {
        // Whatever status came with it, a reply cut at its cap is no success.
        putMessageIfAbsent(errors, "download_too_large");
        code = 413;
    } else if (error.kind == HttpErrorKind::writeFailed) {
        code = 507;
    } else if (error.overTotalTime && std::is_same_v<T, QByteArray>) {
        putMessageIfAbsent(errors, "download_took_too_long");
    }
    BaseResponse<T> envelope(std::nullopt, code, code, errors.value_or(Json::object()), std::nullopt);
    envelope.setExpectedFailure(error.expected);
    return envelope;
}

QCoro::Task<void> ApiService::readListPage(HttpOutcome& outcome, int perPage) {
    auto* response = std::get_if<HttpResponse>(&outcome);
    if (!response || perPage <= 0)
        co_return;
    const int status = response->statusCode.value_or(200);
    if (status < 200 || status > 208)
        co_return;
    ListReplyReader::Read read;
    if (const auto* bytes = std::get_if<QByteArray>(&response->data))
        read = co_await ListReplyReader::readOffThread(*bytes, perPage, response->cut);
    else if (const auto* json = std::get_if<Json>(&response->data))
        read = ListReplyReader::cutDecoded(*json, perPage);
    else
        co_return;
    if (read.cut)
        qCWarning(lcNetwork).noquote() << "server fault:" << response->request.addressWithoutQuery()
                                       << "answered a page of" << perPage
                                       << "with more than it asked for; only what the page holds was read";
    // A body that is no JSON has no list: decoding it then fails as for any reply without one.
    if (read.body.is_discarded())
        response->data = std::monostate{};
    else
        response->data = std::move(read.body);
}

template <typename T>
QCoro::Task<BaseResponse<T>> ApiService::respond(std::shared_ptr<HttpClient> client, ApiMethods method,
                                                 QString url, Args args, ProgressCallback onProgress,
                                                 qint64 listReplyBytes) {
    // Byte replies are the caller's; a JSON list page is read here, off the GUI thread.
    const int listPage = std::is_same_v<T, Json> && method == ApiMethods::GET && args.infinitePaginationParams
                             ? args.infinitePaginationParams->perPage
                             : 0;
    const ResponseType responseType =
        std::is_same_v<T, QByteArray> || listPage > 0 ? ResponseType::bytes : ResponseType::json;
    std::string exceptionText;
    try {
        RequestOptions request =
            prepare(*client, method, std::move(url), std::move(args), std::move(onProgress), responseType);
        if (listPage > 0)
            request.maxBodyBytes = listReplyBytes;
        HttpOutcome outcome = co_await client->fetch(std::move(request));
        if (listPage > 0)
            co_await readListPage(outcome, listPage);
        co_return envelopeOf<T>(std::move(outcome));
    } catch (const std::exception& exception) {
        exceptionText = exception.what();
    } catch (...) {
        exceptionText = "unknown exception";
    }
    co_return BaseResponse<T>(std::nullopt, std::nullopt, std::nullopt, Json{{"message", exceptionText}},
                              std::nullopt);
}
