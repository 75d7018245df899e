#pragma once

#include <QMetaType>
#include <QString>

// The ways a server can let the client down, as FaultyServer plays them.
enum class NetworkFault {
    hang,         // reads the request, never answers
    refused,      // nothing listens: every connection is refused
    unauthorised, // 401 with a JSON message
    serverError,  // 500 with a JSON message
    cutBody,      // announces a body, sends a part of it, closes
    drip,         // announces a body, sends it a byte at a time, never finishes
    redirect,     // 302 to the real server
    notJson,      // 200 with an HTML page
};

QString toString(NetworkFault fault);

Q_DECLARE_METATYPE(NetworkFault)
