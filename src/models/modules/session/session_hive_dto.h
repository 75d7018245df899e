#pragma once

#include <QHash>
#include <QString>

// The session as kept in the record store's "session" box (record type id 0, field 0).
struct SessionHiveDto {
    QString accessToken;

    bool operator==(const SessionHiveDto&) const = default;
};

inline size_t qHash(const SessionHiveDto& session, size_t seed = 0) { return qHash(session.accessToken, seed); }
