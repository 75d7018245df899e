#pragma once

#include "data/core/network/http_headers.h"

#include <QString>
#include <chrono>

// How a reply body is handed over: decoded JSON (or text), or the raw bytes.
enum class ResponseType { json, bytes };

// Connect: until the connection is up. Send: between two steps of the upload. Receive:
// between two chunks of the reply (and until the reply starts). Zero means no limit.
struct HttpTimeouts {
    std::chrono::milliseconds connect{0};
    std::chrono::milliseconds receive{0};
    std::chrono::milliseconds send{0};

    bool operator==(const HttpTimeouts&) const = default;
};

// The shared options of one HTTP client. A request takes a copy when it starts.
struct HttpClientOptions {
    QString baseUrl;
    HttpTimeouts timeouts;
    ResponseType responseType = ResponseType::json;
    HttpHeaders headers;
};
