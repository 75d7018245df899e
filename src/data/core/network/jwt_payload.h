#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// What the client reads from a JSON Web Token: only its payload's "exp" claim. The
// signature is the server's business.
class JwtPayload {
public:
    enum class State { valid, expired, malformed };

    // What a token says, read once: the same token is sent with every request.
    struct Reading {
        bool malformed = false;
        std::optional<double> expiresAtMs; // none: the token never expires
    };
    static Reading read(const QString& token);
    static State stateOf(const Reading& reading, qint64 nowMs);

    // Malformed: not three dot-separated parts, or a payload that is not base64url of a
    // UTF-8 JSON object, or an "exp" that is not a number. Expired: `now` is after "exp"
    // (seconds since the Unix epoch). A token without "exp" never expires.
    static State stateAt(const QString& token, const QDateTime& now);
};
