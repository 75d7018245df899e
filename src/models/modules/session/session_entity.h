#pragma once

#include <QHash>
#include <QString>

struct SessionEntity {
    QString accessToken;

    QString toString() const { return QStringLiteral("SessionEntity(accessToken: %1)").arg(accessToken); }
    bool operator==(const SessionEntity&) const = default;
};

inline size_t qHash(const SessionEntity& session, size_t seed = 0) { return qHash(session.accessToken, seed); }
