#pragma once

#include "support/network_fault.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <optional>

class QTcpSocket;

// A loopback proxy in front of a real server (the reference server): every request is passed
// through, except those to the one route under fault, which get the fault instead. A request
// is under fault when its method matches (an empty method matches any) and its path (without
// the query) is the route's path -- or starts with it, when the route's path ends in '*'. `refused` closes the listening port and every open
// connection; removing the fault listens again on the same port.
//
// Each forwarded exchange gets a connection of its own to the server ("Connection: close" both
// ways), so a fault never inherits a half-read reply.
class FaultyServer final : public QObject {
    Q_OBJECT
public:
    explicit FaultyServer(QString upstream, QObject* parent = nullptr);
    ~FaultyServer() override;

    bool listen();
    // "http://127.0.0.1:PORT"
    QString address() const;

    void setFault(NetworkFault fault, const QByteArray& method, const QString& path);
    void clearFault();
    // Requests answered with the fault since it was set (a refused one never arrives).
    int faultedRequests() const { return m_faulted; }
    // Requests passed through to the server since start.
    int forwardedRequests() const { return m_forwarded; }
    // The gap between two bytes of a drip.
    static constexpr int dripIntervalMs = 300;

private:
    struct Client {
        QByteArray buffer;
        bool handled = false;
    };
    struct Rule {
        NetworkFault fault;
        QByteArray method;
        QString path;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void play(QTcpSocket* socket, NetworkFault fault);
    void forward(QTcpSocket* socket, const QByteArray& head, const QByteArray& body);
    void dropEveryConnection();

    QString m_upstream;
    quint16 m_upstreamPort = 0;
    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QTcpSocket*, Client> m_clients;
    std::optional<Rule> m_rule;
    int m_faulted = 0;
    int m_forwarded = 0;
};
