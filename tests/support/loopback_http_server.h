#pragma once

#include "support/loopback_response.h"
#include "support/recorded_request.h"

#include <QHash>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, running on the test's own
// event loop, for proving the request engine against real sockets. It answers by method
// and path (query ignored) with canned responses that can also be late, slow, stalled or
// missing, keeps connections alive like a real server, and records every request.
class LoopbackHttpServer final : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:PORT"
    QString address() const;

    void route(const QByteArray& method, const QString& path, LoopbackResponse response);
    const QList<RecordedRequest>& requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }

    // A loopback port with nothing listening on it: a connection there is refused.
    static quint16 closedPort();

private:
    struct Connection {
        QByteArray buffer;
        bool busy = false; // answering, or deliberately silent
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    // True when a whole request was taken from the buffer and handled.
    bool handleNext(QTcpSocket* socket, Connection& connection);
    void respond(QTcpSocket* socket, const LoopbackResponse& response);
    void writeChunks(QTcpSocket* socket, const QByteArray& body, int pieces, int intervalMs, int sent);
    static QByteArray head(const LoopbackResponse& response);

    QTcpServer m_server;
    QHash<QTcpSocket*, Connection> m_open;
    QList<QPair<QPair<QByteArray, QString>, LoopbackResponse>> m_routes;
    QList<RecordedRequest> m_requests;
    int m_connections = 0;
};
