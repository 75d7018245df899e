#include "core/server_origins.h"

ServerOrigins::ServerOrigins(const QStringList& addresses) {
    for (const QString& address : addresses) {
        Origin origin;
        if (originOf(QUrl(address), origin) && !m_origins.contains(origin))
            m_origins.append(origin);
    }
}

bool ServerOrigins::originOf(const QUrl& address, Origin& origin) {
    if (!address.isValid() || address.host().isEmpty())
        return false;
    origin.scheme = address.scheme().toLower();
    if (origin.scheme != QLatin1String("http") && origin.scheme != QLatin1String("https"))
        return false;
    origin.host = address.host(QUrl::FullyEncoded).toLower();
    origin.port = address.port(origin.scheme == QLatin1String("https") ? 443 : 80);
    return true;
}

bool ServerOrigins::contains(const QUrl& address) const {
    Origin origin;
    return originOf(address, origin) && m_origins.contains(origin);
}
