#pragma once

#include "core/json.h"
#include "core/transfer_control.h"
#include "data/core/network/form_data.h"
#include "data/core/network/http_client_options.h"
#include "data/core/network/http_headers.h"

#include <QUrl>
#include <functional>
#include <memory>
#include <variant>

// (bytes received, bytes expected; -1 when unknown)
using ProgressCallback = std::function<void(qint64, qint64)>;

// No body, a JSON body, or a multipart form.
using RequestBody = std::variant<std::monostate, Json, std::shared_ptr<const FormData>>;

// Everything one request is made of: its own copy of the client options plus method,
// path, query and body.
struct RequestOptions {
    QByteArray method = QByteArrayLiteral("GET");
    // Relative ("/bundle") to baseUrl, or absolute ("http://host:7799/v1/trash/x").
    QString path;
    QString baseUrl;
    Json query = Json::object();
    RequestBody body;
    HttpHeaders headers;
    HttpTimeouts timeouts;
    ResponseType responseType = ResponseType::json;
    ProgressCallback onReceiveProgress;
    // Who watches this request: it hears how far the body went out (a request with a body) or
    // came in (any other), and may stop it. Null when nobody watches.
    std::shared_ptr<TransferControl> transfer;
    // Where the body of a successful reply goes as it arrives (see ApiRequestArgs::bodyFile);
    // empty: into memory.
    QString bodyFile;
    // A reply body longer than this is read up to it and the rest is not downloaded (the reply
    // says so in HttpResponse::cut); 0: no cap.
    qint64 maxBodyBytes = 0;

    static RequestOptions fromClient(const HttpClientOptions& options);

    bool hasBody() const { return !std::holds_alternative<std::monostate>(body); }
    bool isAbsolute() const;
    // The address sent to: the path itself when absolute, else baseUrl + path; then the query.
    QUrl uri() const;
    // The same address without the query, as text; for log lines.
    QString addressWithoutQuery() const;
    // The encoded query: keys in order; texts as they are, numbers and booleans as their JSON
    // text, lists as one key per element, maps as key[member]; null values are left out.
    QByteArray encodedQuery() const;
};
