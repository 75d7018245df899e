#pragma once

#include "core/json.h"
#include "data/core/network/http_headers.h"
#include "data/core/network/request_options.h"

#include <QByteArray>
#include <optional>
#include <variant>

// A reply body: absent, decoded JSON (a text body is a JSON string), or raw bytes.
using ResponseData = std::variant<std::monostate, Json, QByteArray>;

// A reply as the HTTP client hands it over (also the made-up reply of a rejection).
struct HttpResponse {
    std::optional<int> statusCode;
    ResponseData data;
    HttpHeaders headers;
    RequestOptions request;
    // The body was longer than the request's maxBodyBytes: `data` holds its beginning only.
    bool cut = false;

    bool hasData() const { return !std::holds_alternative<std::monostate>(data); }
};
