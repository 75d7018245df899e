#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The origins (scheme, host, port) of the servers the program is configured for: the only
// places the session's token may be sent to. A picture address the server hands out may point
// anywhere; what is not one of these is fetched without the token.
class ServerOrigins {
public:
    explicit ServerOrigins(const QStringList& addresses);

    // The address has the scheme, host and port (the scheme's default when none is written) of
    // one of the servers. An address that is not an absolute http(s) address never matches.
    bool contains(const QUrl& address) const;

private:
    struct Origin {
        QString scheme;
        QString host;
        int port = -1;
        bool operator==(const Origin&) const = default;
    };
    static bool originOf(const QUrl& address, Origin& origin);

    QList<Origin> m_origins;
};
