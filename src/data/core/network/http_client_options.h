#pragma once

#include "core/request_limits.h"
#include "data/core/network/http_headers.h"

#include <QString>

// How a reply body is handed over: decoded JSON (or text), or the raw bytes.
enum class ResponseType { json, bytes };

// Gap limits (connect, send, receive) and whole-request limits (total, pace) of a request.
using HttpTimeouts = RequestLimits;

// The shared options of one HTTP client. A request takes a copy when it starts.
struct HttpClientOptions {
    QString baseUrl;
    HttpTimeouts timeouts;
    ResponseType responseType = ResponseType::json;
    HttpHeaders headers;
};
