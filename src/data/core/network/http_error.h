#pragma once

#include "core/json.h"
#include "data/core/network/http_response.h"

#include <QString>
#include <optional>

enum class HttpErrorKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse, // a reply with a status outside 200-299
    cancel,
    connectionError, // the connection could not be made
    tooLarge,        // the reply brought, or announced, more than the request may take
    writeFailed,     // the reply's body could not be written where the request sent it
    unknown,
};

QString toString(HttpErrorKind kind);

// A failed request, as the HTTP client and its interceptors see it.
struct HttpError {
    HttpErrorKind kind = HttpErrorKind::unknown;
    QString message;
    std::optional<HttpResponse> response;
    RequestOptions request;
    // What the rejecting side attached, for diagnostics (never shown to the user).
    Json error;
    // Part of ordinary use, not a fault (a request made while nobody is signed in): logged
    // quietly.
    bool expected = false;
    // The whole-request time ran out (not a gap between two chunks).
    bool overTotalTime = false;

    // No reply object, or one with neither a body nor a status.
    bool hasNoReply() const;
};

// A broken connection is reported with this marker in the message; the engine turns it
// into "Connection is unstable".
inline constexpr const char* socketExceptionMarker = "SocketException";
